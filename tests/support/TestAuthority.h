#pragma once
// A certificate authority made at run time for tests: its own CA certificate and a server
// certificate for "localhost" and 127.0.0.1 signed by it (P-256 keys, valid from an hour ago
// for a day). The CA certificate is also written to a PEM file, for HttpClient's test CA.
#include <filesystem>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace tessel::test
{
class TestAuthority
{
public:
    // `name` goes into the certificates' common names.
    explicit TestAuthority(const std::string& name);
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    // Owned by the authority; valid while it lives.
    X509* ServerCertificate() const { return ServerCert; }
    EVP_PKEY* ServerKey() const { return ServerPrivateKey; }
    // The CA certificate as a PEM file in a folder of its own, removed with the authority.
    const std::filesystem::path& CaFile() const { return CaPath; }

private:
    EVP_PKEY* CaKey = nullptr;
    X509* CaCert = nullptr;
    EVP_PKEY* ServerPrivateKey = nullptr;
    X509* ServerCert = nullptr;
    std::filesystem::path Folder;
    std::filesystem::path CaPath;
};

// One authority for the whole test program ("Tessel"), made on first use: keys take a while.
TestAuthority& SharedAuthority();
} // namespace tessel::test
