// libcurl, loaded when the first download starts rather than with the program: it and the two dozen
// libraries it brings (TLS, Kerberos, LDAP, SSH...) would otherwise be mapped and relocated before the
// window shows its first frame, for a download that happens later on a thread of its own.
#pragma once

#include <curl/curl.h>

#include <string>

namespace qv {

struct CurlLibrary {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;

    // The library, loaded and initialised on the first call (from any thread); null, with the reason, when
    // it is not installed or did not start.
    static const CurlLibrary* Get(std::string& error);
};

}  // namespace qv
