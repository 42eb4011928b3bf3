#pragma once
// libcurl, opened at the first request instead of with the program: the library and what
// it pulls in (two TLS stacks, LDAP, Kerberos, SSH, PKCS #11 modules; about 40 libraries)
// hold 5-6 MB of resident memory and start-up work in a process that may never send a
// request. The program is built against curl's headers but not linked to it.
#include <curl/curl.h>

namespace tessel::detail
{
struct CurlLibrary
{
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_slist_append) SlistAppend = nullptr;
    decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
    decltype(&curl_multi_init) MultiInit = nullptr;
    decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) MultiPerform = nullptr;
    decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
    decltype(&curl_multi_poll) MultiPoll = nullptr;
    decltype(&curl_multi_strerror) MultiStrerror = nullptr;
    decltype(&curl_multi_cleanup) MultiCleanup = nullptr;

    // The library, opened and globally initialised on the first call (thread-safe; never
    // closed); nullptr, logged once, when it cannot be opened or lacks a function.
    static const CurlLibrary* Get();
};
} // namespace tessel::detail
