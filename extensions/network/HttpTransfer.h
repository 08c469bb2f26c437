#pragma once
// One HTTP transfer through libcurl: the option set every transfer gets, the per-method
// options, the success rule (status 200 only) and the capped appenders.  Runs on the HTTP
// worker, or synchronously in tests; it touches no engine object but the request it reads
// and the byte vectors it fills.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace engine {
namespace extension {

class CCHttpRequest;

// Caps on what one response may bring into memory.  The header bytes kept over a whole
// transfer (every reply of a redirect chain) are capped here; libcurl itself stops one reply's
// headers at 300 KiB and one header line at 100 KiB, before this cap is reached.
constexpr size_t kMaxResponseBodyBytes = 16u * 1024u * 1024u;
constexpr size_t kMaxResponseHeaderBytes = 1u * 1024u * 1024u;
// Redirects a GET or DELETE follows.
constexpr long kMaxRedirects = 5;

// Limits of one transfer, copied when the request is queued.
struct TransferSettings {
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 60000;
    // A CA bundle in place of the system one (tests and tools); empty: the system bundle.
    std::string caFile;
};

// What a transfer needs besides the request: its limits, its own zero-filled error buffer
// of CURL_ERROR_SIZE bytes, and a flag that aborts it when set (may be null).
struct TransferContext {
    const TransferSettings* settings = nullptr;
    char* errorBuffer = nullptr;
    const std::atomic<bool>* abort = nullptr;
};

// libcurl write callbacks: append size x count bytes to the std::vector<char> destination, up
// to the body or header cap.  A short count past the cap makes libcurl end the transfer.
typedef size_t (*ResponseAppender)(char* bytes, size_t size, size_t count, void* destination);
size_t appendResponseBytes(char* bytes, size_t size, size_t count, void* destination);
size_t appendHeaderBytes(char* bytes, size_t size, size_t count, void* destination);

// The error texts of transfers refused before anything is sent.
constexpr const char kInvalidUrlText[] = "invalid URL";
constexpr const char kInvalidHeaderText[] = "invalid header line";
constexpr const char kUnsupportedTypeText[] = "unsupported request type";
// The error texts of replies refused on their headers.  Two different lengths cannot frame a
// body (RFC 9112, 6.3), so such a reply is never taken.
constexpr const char kConflictingLengthText[] = "conflicting Content-Length headers";
constexpr const char kHeaderLineTooLongText[] = "a response header line over 100 KiB";
constexpr const char kHeadersTooLargeText[] = "response headers over 300 KiB";
constexpr const char kHeaderBytesCapText[] = "response headers over 1 MiB";

// Owns one transfer's easy handle and header list.
class CURLRaii {
public:
    CURLRaii();
    ~CURLRaii();
    CURLRaii(const CURLRaii&) = delete;
    CURLRaii& operator=(const CURLRaii&) = delete;

    // The options common to every method, in order; false at the first one refused (the
    // error buffer then says why).
    bool init(CCHttpRequest* request, const TransferContext& context, ResponseAppender bodyAppender,
              std::vector<char>* body, ResponseAppender headerAppender, std::vector<char>* header);

    // True when libcurl accepts the option.
    template <typename T>
    bool setOption(CURLoption option, T value) {
        m_lastResult = curl_easy_setopt(m_curl, option, value);
        if (m_lastResult != CURLE_OK) noteFailure(m_lastResult);
        return m_lastResult == CURLE_OK;
    }

    // Runs the transfer and applies the success rule: the transfer completed and the status
    // is 200.  `responseCode` receives the status, or stays -1 when none was obtained.
    bool perform(int* responseCode);

private:
    // Writes libcurl's text for `code` into the error buffer when libcurl left it empty.
    void noteFailure(CURLcode code);

    CURL* m_curl;
    curl_slist* m_headers;
    char* m_errorBuffer = nullptr;
    CURLcode m_lastResult = CURLE_OK;

public:
    // What the progress callback sees: the abort flag, and the body, which it sizes once the
    // reply announces its length.
    struct Progress {
        const std::atomic<bool>* abort = nullptr;
        std::vector<char>* body = nullptr;
    };
    // What the header callback sees and learns, one header line at a time: the caller's
    // appender and header bytes, whether a reply's headers are being read, the current
    // reply's Content-Length, and why it stopped the transfer.
    struct HeaderWatch {
        ResponseAppender appender = nullptr;
        std::vector<char>* header = nullptr;
        bool inHeaders = true;
        bool lengthSeen = false;
        std::string length;
        bool conflictingLength = false;
        bool capped = false;
    };

private:
    // The error text for a transfer that failed with `code` while reading headers, or null.
    const char* headerFailureText(CURLcode code) const;

    Progress m_progress;
    HeaderWatch m_headerWatch;
};

// Whether a URL can go on the wire as written: bytes 0x21 to 0x7E only.
bool isSendableUrl(const std::string& url);
// Whether a header line holds no CR, LF or NUL.
bool isSendableHeaderLine(const std::string& line);

}  // namespace extension
}  // namespace engine
