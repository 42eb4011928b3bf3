/*
 * Builds a throwaway two-level certificate chain with OpenSSL: a self-signed CA, then a server
 * certificate signed with the CA's key. The CA must come first, because the server certificate
 * takes its issuer name and key identifier from it. The CA is then saved as PEM in a fresh
 * temporary folder. Failures show up as non-fatal test expectations, leaving null pointers behind,
 * and the destructor copes with such a half-made object.
 */
#include "TestAuthority.h"

#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tessel::test
{
namespace
{
// `value` uses OpenSSL's config syntax. The context supplies what it refers to: "hash" reads the
// subject's public key, "keyid:always" the issuer's key identifier. X509_add_ext stores a copy, so
// the extension is freed either way.
bool AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
    {
        return false;
    }
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` under `issuer` (itself
// when null: a self-signed CA).
X509* MakeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long serial)
{
    X509* certificate = X509_new();
    // Each step runs only if all before it succeeded, so one check at the end handles every
    // failure.
    bool ok = certificate != nullptr;
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    ok = ok && X509_set_version(certificate, 2) == 1;
    ok = ok && ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial) == 1;
    // Both offsets are seconds from now, so the validity window spans 90000 seconds, or 25 hours.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(certificate), -3600) != nullptr;
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(certificate), 86400) != nullptr;
    ok = ok && X509_set_pubkey(certificate, key) == 1;
    X509_NAME* name = ok ? X509_get_subject_name(certificate) : nullptr;
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1;
    const bool bCa = issuer == nullptr;
    X509* signer = bCa ? certificate : issuer;
    // For the CA the signer is the certificate itself, so its subject name has to be filled in
    // before this copy.
    ok = ok && X509_set_issuer_name(certificate, X509_get_subject_name(signer)) == 1;
    ok = ok && AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
    if (bCa)
    {
        ok = ok && AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        ok = ok && AddExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
        ok = ok && AddExtension(certificate, signer, NID_basic_constraints, "CA:FALSE");
        ok = ok && AddExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
        ok = ok && AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        ok = ok && AddExtension(certificate, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    // Signing comes last because the signature covers all fields above. Success returns the
    // signature's length, not 1.
    ok = ok && X509_sign(certificate, bCa ? key : issuerKey, EVP_sha256()) > 0;
    if (!ok)
    {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}
} // namespace

TestAuthority::TestAuthority(const std::string& name)
{
    CaKey = EVP_EC_gen("P-256");
    ServerPrivateKey = EVP_EC_gen("P-256");
    CaCert = CaKey ? MakeCertificate(CaKey, name + " test CA", nullptr, nullptr, 1) : nullptr;
    ServerCert = CaCert && ServerPrivateKey ? MakeCertificate(ServerPrivateKey, "localhost", CaCert, CaKey, 2) : nullptr;
    EXPECT_NE(ServerCert, nullptr) << "cannot make the test certificates";

    std::string pattern = (std::filesystem::path(testing::TempDir()) / "tessel-ca-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string.
    if (const char* made = mkdtemp(pattern.data()))
    {
        Folder = made;
        CaPath = Folder / "ca.pem";
        if (FILE* file = std::fopen(CaPath.c_str(), "w"))
        {
            EXPECT_EQ(CaCert ? PEM_write_X509(file, CaCert) : 0, 1);
            std::fclose(file);
        }
    }
    EXPECT_FALSE(CaPath.empty()) << "cannot write the test CA under " << pattern;
}

TestAuthority::~TestAuthority()
{
    X509_free(ServerCert);
    X509_free(CaCert);
    EVP_PKEY_free(ServerPrivateKey);
    EVP_PKEY_free(CaKey);
    if (!Folder.empty())
    {
        // With an error code, remove_all reports a failed removal without throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
}

TestAuthority& SharedAuthority()
{
    static TestAuthority authority("Tessel");
    return authority;
}
} // namespace tessel::test
