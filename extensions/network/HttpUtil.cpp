#include "extensions/network/HttpUtil.h"

#include <algorithm>
#include <memory>

#include <curl/curl.h>

namespace engine {
namespace extension {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// libcurl's escaping takes an int length and reads a length of 0 as "use strlen", so input
// goes in pieces of a bounded, non-zero size.
constexpr size_t kPiece = 1u << 20;

struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// One part of a parsed URL, or false when the URL has none.
bool urlPart(CURLU* url, CURLUPart part, std::string& out) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return false;
    out.assign(text);
    curl_free(text);
    return true;
}

}  // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); at += kPiece) {
        size_t n = std::min(kPiece, text.size() - at);
        CurlText piece(curl_easy_escape(nullptr, text.data() + at, static_cast<int>(n)));
        if (!piece) return std::string();
        out += piece.get();
    }
    return out;
}

bool percentDecode(std::string_view text, std::string& out) {
    // libcurl passes a malformed escape through unchanged, so it is refused here first.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 2 >= text.size()) return false;
        if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
        i += 2;
    }
    std::string decoded;
    decoded.reserve(text.size());
    // Pieces end between escapes: the scan above guarantees no escape straddles a cut made
    // before a "%" or three bytes after one.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.size(), at + kPiece);
        // Move the cut back so that it does not split "%XX".
        for (size_t k = 1; k <= 2 && end < text.size() && end >= k; ++k) {
            if (text[end - k] == '%') {
                end -= k;
                break;
            }
        }
        int length = 0;
        CurlText piece(curl_easy_unescape(nullptr, text.data() + at, static_cast<int>(end - at), &length));
        if (!piece) return false;
        decoded.append(piece.get(), static_cast<size_t>(length));
        at = end;
    }
    out.swap(decoded);
    return true;
}

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& pair : pairs) {
        if (!out.empty()) out += '&';
        out += percentEncode(pair.first);
        out += '=';
        out += percentEncode(pair.second);
    }
    return out;
}

std::string redactedUrl(std::string_view url) {
    static const std::string kInvalid = "(invalid URL)";
    if (url.find('\0') != std::string_view::npos) return kInvalid;
    std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    if (!parsed) return kInvalid;
    std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return kInvalid;

    std::string scheme, host, port, path, query, ignored;
    if (!urlPart(parsed.get(), CURLUPART_SCHEME, scheme)) return kInvalid;
    urlPart(parsed.get(), CURLUPART_HOST, host);
    urlPart(parsed.get(), CURLUPART_PORT, port);
    urlPart(parsed.get(), CURLUPART_PATH, path);
    bool hasQuery = urlPart(parsed.get(), CURLUPART_QUERY, query);
    bool hasUserInfo = urlPart(parsed.get(), CURLUPART_USER, ignored) ||
                       urlPart(parsed.get(), CURLUPART_PASSWORD, ignored) ||
                       urlPart(parsed.get(), CURLUPART_OPTIONS, ignored);

    std::string out = scheme + "://";
    if (hasUserInfo) out += "***@";
    out += host;
    if (!port.empty()) out += ":" + port;
    out += path;
    if (hasQuery) {
        out += '?';
        size_t start = 0;
        while (true) {
            size_t amp = query.find('&', start);
            std::string_view field(query.data() + start,
                                   (amp == std::string::npos ? query.size() : amp) - start);
            size_t eq = field.find('=');
            if (eq == std::string_view::npos) {
                out.append(field.data(), field.size());
            } else {
                out.append(field.data(), eq);
                out += "=***";
            }
            if (amp == std::string::npos) break;
            out += '&';
            start = amp + 1;
        }
    }
    return out;
}

}  // namespace extension
}  // namespace engine
