#include <cstdio>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace verdant {

namespace {

UrlOpener& InstalledOpener() {
    static UrlOpener opener;
    return opener;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A host name as addresses allow it: letters, digits, "-._~", percent escapes, the sub-delimiters,
// and non-ASCII bytes for international names, which the browser encodes itself.
bool IsHostNameByte(unsigned char c) {
    return IsAsciiAlnum(c) || c >= 0x80 || std::string_view("-._~%!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// An address literal between brackets: IPv6 (hex digits, ':' and '.'), a zone after "%25", or IPvFuture.
bool IsAddressLiteralByte(unsigned char c) {
    return IsAsciiAlnum(c) || std::string_view(":.%-_~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool AllOf(std::string_view text, bool (*test)(unsigned char)) {
    for (unsigned char c : text) {
        if (!test(c)) return false;
    }
    return true;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Why the address must not reach the browser, or nullptr when it may.
const char* RefusalReason(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control character";
    }
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else {
        return "only http:// and https:// addresses are opened";
    }
    std::string_view authority = url.substr(schemeLength);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host;
    std::string_view afterHost;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return "the address has an unclosed '[' in its host";
        host = authority.substr(1, close - 1);
        afterHost = authority.substr(close + 1);
        if (!AllOf(host, IsAddressLiteralByte)) return "the address has a malformed host";
    } else {
        size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (!AllOf(host, IsHostNameByte)) return "the address has a malformed host";
    }
    if (host.empty()) return "the address has no host";
    if (!afterHost.empty() && (afterHost.front() != ':' || !AllOf(afterHost.substr(1), IsDigit))) {
        return "the address has a malformed port";
    }
    return nullptr;
}

// The address as it may appear in a log line: control bytes escaped, long ones cut.
std::string Printable(std::string_view text) {
    constexpr size_t kMaxShown = 200;
    std::string shown;
    for (size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > kMaxShown) shown += "...";
    return shown;
}

}  // namespace

namespace Device {

bool OpenUrl(std::string_view url) {
    if (const char* reason = RefusalReason(url)) {
        Log::Warning("[Device] Did not open \"" + Printable(url) + "\": " + reason + ".");
        return false;
    }
    const UrlOpener& opener = InstalledOpener();
#if defined(__ANDROID__)
    if (!opener) {
        // A phone opens pages through the activity, which the Java side of the app owns.
        Log::Warning("[Device] Opening web pages is not wired up on this device.");
        return false;
    }
#endif
    // The address is one argument of its own: the browser starter sees it as data, never as a command.
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = opener ? opener(argv) : SpawnDetached(argv);
    if (!started) Log::Warning("[Device] Could not start the browser for \"" + Printable(url) + "\".");
    return started;
}

void SetUrlOpener(UrlOpener opener) { InstalledOpener() = std::move(opener); }

}  // namespace Device

}  // namespace verdant
