#pragma once
// libcurl, opened at the first request instead of with the program: the library and what
// it pulls in (two TLS stacks, LDAP, Kerberos, SSH, PKCS #11 modules; about 40 libraries)
// hold 5-6 MB of resident memory and start-up work in a process that may never send a
// request. The program is built against curl's headers but not linked to it.
#include <curl/curl.h>

// Every function the engine calls, as X(member, curl's name).
#define TESSEL_CURL_FUNCTIONS(X)                                                                                       \
    X(EasyInit, curl_easy_init)                                                                                        \
    X(EasySetopt, curl_easy_setopt)                                                                                    \
    X(EasyGetinfo, curl_easy_getinfo)                                                                                  \
    X(EasyCleanup, curl_easy_cleanup)                                                                                  \
    X(EasyStrerror, curl_easy_strerror)                                                                                \
    X(SlistAppend, curl_slist_append)                                                                                  \
    X(SlistFreeAll, curl_slist_free_all)                                                                               \
    X(MultiInit, curl_multi_init)                                                                                      \
    X(MultiAddHandle, curl_multi_add_handle)                                                                           \
    X(MultiRemoveHandle, curl_multi_remove_handle)                                                                     \
    X(MultiPerform, curl_multi_perform)                                                                                \
    X(MultiInfoRead, curl_multi_info_read)                                                                             \
    X(MultiPoll, curl_multi_poll)                                                                                      \
    X(MultiStrerror, curl_multi_strerror)                                                                              \
    X(MultiCleanup, curl_multi_cleanup)

namespace tessel::detail
{
struct CurlLibrary
{
#define TESSEL_CURL_POINTER(member, name) decltype(&name) member = nullptr;
    TESSEL_CURL_FUNCTIONS(TESSEL_CURL_POINTER)
#undef TESSEL_CURL_POINTER

    // The library, opened and globally initialised on the first call (thread-safe; never
    // closed); nullptr, logged once, when it cannot be opened or lacks a function.
    static const CurlLibrary* Get();
};
} // namespace tessel::detail
