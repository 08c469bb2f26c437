#include "extensions/network/HttpTransfer.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "extensions/network/HttpClient.h"
#include "extensions/network/HttpRequest.h"

namespace engine {
namespace extension {

namespace {

// The body of a POST or PUT without data: libcurl reads a null post-field pointer as "take
// the body from the read callback", which defaults to standard input.
const char kEmptyBody[1] = {0};

const std::atomic<bool> kNeverAbort{false};

size_t appendCapped(char* bytes, size_t size, size_t count, void* destination, size_t cap) {
    if (size != 0 && count > SIZE_MAX / size) return 0;
    size_t n = size * count;
    auto* out = static_cast<std::vector<char>*>(destination);
    size_t room = cap - std::min(cap, out->size());
    size_t take = std::min(n, room);
    out->insert(out->end(), bytes, bytes + take);
    return take;
}

// Ends a transfer once the abort flag is set; libcurl asks at least about once a second, also
// while a transfer waits.  Once the reply announces its length (never more than the body cap
// gets this far), the body is given its room at once rather than grown and copied as the
// bytes come.
int progressCheck(void* state, curl_off_t announced, curl_off_t, curl_off_t, curl_off_t) {
    const auto* progress = static_cast<const CURLRaii::Progress*>(state);
    if (progress->abort->load(std::memory_order_relaxed)) return 1;
    std::vector<char>* body = progress->body;
    if (announced > 0 && body != nullptr) {
        const size_t room = static_cast<size_t>(std::min<curl_off_t>(announced, static_cast<curl_off_t>(kMaxResponseBodyBytes)));
        if (body->capacity() < room) body->reserve(room);
    }
    return 0;
}

void writeError(char* buffer, const char* text) {
    if (buffer == nullptr) return;
    strncpy(buffer, text, CURL_ERROR_SIZE - 1);
    buffer[CURL_ERROR_SIZE - 1] = '\0';
}

bool startsWithNoCase(const std::string_view text, const char* prefix) {
    const size_t n = strlen(prefix);
    return text.size() >= n && strncasecmp(text.data(), prefix, n) == 0;
}

// libcurl hands over one whole header line at a time: the status line that starts each reply
// (a redirect or an interim reply starts another), the header lines, and the blank line that
// ends them.  Two Content-Length lines of one reply with different values end the transfer.
size_t watchHeaderLine(char* bytes, size_t size, size_t count, void* state) {
    auto* watch = static_cast<CURLRaii::HeaderWatch*>(state);
    if (size != 0 && count > SIZE_MAX / size) return 0;
    const std::string_view line(bytes, size * count);
    if (startsWithNoCase(line, "HTTP/")) {
        watch->inHeaders = true;
        watch->lengthSeen = false;
    } else if (line == "\r\n" || line == "\n") {
        watch->inHeaders = false;
    } else if (startsWithNoCase(line, "Content-Length:")) {
        std::string_view value = line.substr(strlen("Content-Length:"));
        const size_t first = value.find_first_not_of(" \t");
        const size_t last = value.find_last_not_of(" \t\r\n");
        value = first == std::string_view::npos ? std::string_view() : value.substr(first, last - first + 1);
        if (watch->lengthSeen && value != watch->length) {
            watch->conflictingLength = true;
            return 0;
        }
        watch->lengthSeen = true;
        watch->length.assign(value);
    }
    const size_t taken = watch->appender(bytes, size, count, watch->header);
    if (taken != size * count) watch->capped = true;
    return taken;
}

}  // namespace

size_t appendResponseBytes(char* bytes, size_t size, size_t count, void* destination) {
    return appendCapped(bytes, size, count, destination, kMaxResponseBodyBytes);
}

size_t appendHeaderBytes(char* bytes, size_t size, size_t count, void* destination) {
    return appendCapped(bytes, size, count, destination, kMaxResponseHeaderBytes);
}

bool isSendableUrl(const std::string& url) {
    return std::all_of(url.begin(), url.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b >= 0x21 && b <= 0x7E;
    });
}

bool isSendableHeaderLine(const std::string& line) {
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

CURLRaii::CURLRaii() : m_curl(curl_easy_init()), m_headers(nullptr) {}

CURLRaii::~CURLRaii() {
    if (m_curl != nullptr) curl_easy_cleanup(m_curl);
    if (m_headers != nullptr) curl_slist_free_all(m_headers);
}

void CURLRaii::noteFailure(CURLcode code) {
    if (m_errorBuffer != nullptr && m_errorBuffer[0] == '\0') writeError(m_errorBuffer, curl_easy_strerror(code));
}

bool CURLRaii::init(CCHttpRequest* request, const TransferContext& context, ResponseAppender bodyAppender,
                    std::vector<char>* body, ResponseAppender headerAppender, std::vector<char>* header) {
    m_errorBuffer = context.errorBuffer;
    if (m_curl == nullptr) {
        writeError(m_errorBuffer, curl_easy_strerror(CURLE_FAILED_INIT));
        return false;
    }
    // Caller text goes on the wire only as it is: it can neither split the request nor add
    // header lines.
    std::string url = request->getUrl();
    if (!isSendableUrl(url)) {
        writeError(m_errorBuffer, kInvalidUrlText);
        return false;
    }
    std::vector<std::string> headers = request->getHeaders();
    for (const auto& line : headers) {
        if (!isSendableHeaderLine(line)) {
            writeError(m_errorBuffer, kInvalidHeaderText);
            return false;
        }
    }

    const TransferSettings& settings = *context.settings;
    const std::atomic<bool>* abort = context.abort != nullptr ? context.abort : &kNeverAbort;
    if (!setOption(CURLOPT_ERRORBUFFER, m_errorBuffer)) return false;
    if (!setOption(CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs)) return false;
    if (!setOption(CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs)) return false;
    if (!setOption(CURLOPT_SSL_VERIFYPEER, 1L)) return false;
    if (!setOption(CURLOPT_SSL_VERIFYHOST, 2L)) return false;
    if (!settings.caFile.empty() && !setOption(CURLOPT_CAINFO, settings.caFile.c_str())) return false;
    if (!setOption(CURLOPT_NOSIGNAL, 1L)) return false;
    if (!setOption(CURLOPT_PROTOCOLS_STR, "http,https")) return false;
    if (!setOption(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")) return false;
    if (!setOption(CURLOPT_MAXREDIRS, kMaxRedirects)) return false;
    if (!setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBodyBytes))) return false;
    if (!setOption(CURLOPT_NOPROGRESS, 0L)) return false;
    m_progress.abort = abort;
    m_progress.body = body;
    if (!setOption(CURLOPT_XFERINFOFUNCTION, &progressCheck)) return false;
    if (!setOption(CURLOPT_XFERINFODATA, static_cast<void*>(&m_progress))) return false;
    if (!headers.empty()) {
        for (const auto& line : headers) {
            curl_slist* list = curl_slist_append(m_headers, line.c_str());
            if (list == nullptr) {
                writeError(m_errorBuffer, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
                return false;
            }
            m_headers = list;
        }
        if (!setOption(CURLOPT_HTTPHEADER, m_headers)) return false;
    }
    if (!setOption(CURLOPT_URL, url.c_str())) return false;
    if (!setOption(CURLOPT_WRITEFUNCTION, bodyAppender)) return false;
    if (!setOption(CURLOPT_WRITEDATA, static_cast<void*>(body))) return false;
    m_headerWatch.appender = headerAppender;
    m_headerWatch.header = header;
    if (!setOption(CURLOPT_HEADERFUNCTION, &watchHeaderLine)) return false;
    if (!setOption(CURLOPT_HEADERDATA, static_cast<void*>(&m_headerWatch))) return false;
    return true;
}

const char* CURLRaii::headerFailureText(CURLcode code) const {
    if (m_headerWatch.conflictingLength) return kConflictingLengthText;
    if (m_headerWatch.capped) return kHeaderBytesCapText;
    if (!m_headerWatch.inHeaders) return nullptr;
    // libcurl's own limits on a reply's headers: it reports a line over its buffer as out of
    // memory, and the headers over their total with a receive error of its own wording.
    if (code == CURLE_OUT_OF_MEMORY) return kHeaderLineTooLongText;
    if (code == CURLE_RECV_ERROR && m_errorBuffer != nullptr &&
        strncmp(m_errorBuffer, "Too large response headers", strlen("Too large response headers")) == 0) {
        return kHeadersTooLargeText;
    }
    return nullptr;
}

bool CURLRaii::perform(int* responseCode) {
    CURLcode code = curl_easy_perform(m_curl);
    if (code != CURLE_OK) {
        if (const char* text = headerFailureText(code)) {
            writeError(m_errorBuffer, text);
        } else {
            noteFailure(code);
        }
        return false;
    }
    long status = 0;
    code = curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        noteFailure(code);
        return false;
    }
    *responseCode = static_cast<int>(status);
    return status == 200;
}

namespace {

// One transfer: the common set-up, the method's own options, then the success rule.  0 when
// the transfer succeeded, 1 when it failed.
template <typename MethodOptions>
int runTransfer(CCHttpRequest* request, const TransferContext& context, ResponseAppender bodyAppender,
                std::vector<char>* body, int* responseCode, ResponseAppender headerAppender,
                std::vector<char>* header, MethodOptions methodOptions) {
    CURLRaii curl;
    bool ok = curl.init(request, context, bodyAppender, body, headerAppender, header) && methodOptions(curl) &&
              curl.perform(responseCode);
    return ok ? 0 : 1;
}

// POST and PUT send the body, never a null pointer.
bool setBody(CURLRaii& curl, CCHttpRequest* request) {
    const char* data = request->getRequestData();
    if (data == nullptr) data = kEmptyBody;
    return curl.setOption(CURLOPT_POSTFIELDS, data) &&
           curl.setOption(CURLOPT_POSTFIELDSIZE, static_cast<long>(request->getRequestDataSize()));
}

}  // namespace

// GET and DELETE follow redirects and send no body; POST and PUT send the body and do not
// follow.

int CCHttpClient::processGetTask(CCHttpRequest* request, const TransferContext& context,
                                 ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                                 ResponseAppender headerAppender, std::vector<char>* header) {
    return runTransfer(request, context, bodyAppender, body, responseCode, headerAppender, header,
                       [](CURLRaii& curl) { return curl.setOption(CURLOPT_FOLLOWLOCATION, 1L); });
}

int CCHttpClient::processPostTask(CCHttpRequest* request, const TransferContext& context,
                                  ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                                  ResponseAppender headerAppender, std::vector<char>* header) {
    return runTransfer(request, context, bodyAppender, body, responseCode, headerAppender, header,
                       [request](CURLRaii& curl) { return curl.setOption(CURLOPT_POST, 1L) && setBody(curl, request); });
}

int CCHttpClient::processPutTask(CCHttpRequest* request, const TransferContext& context,
                                 ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                                 ResponseAppender headerAppender, std::vector<char>* header) {
    return runTransfer(request, context, bodyAppender, body, responseCode, headerAppender, header,
                       [request](CURLRaii& curl) {
                           return curl.setOption(CURLOPT_CUSTOMREQUEST, "PUT") && setBody(curl, request);
                       });
}

int CCHttpClient::processDeleteTask(CCHttpRequest* request, const TransferContext& context,
                                    ResponseAppender bodyAppender, std::vector<char>* body, int* responseCode,
                                    ResponseAppender headerAppender, std::vector<char>* header) {
    return runTransfer(request, context, bodyAppender, body, responseCode, headerAppender, header,
                       [](CURLRaii& curl) {
                           return curl.setOption(CURLOPT_CUSTOMREQUEST, "DELETE") &&
                                  curl.setOption(CURLOPT_FOLLOWLOCATION, 1L);
                       });
}

void CCHttpClient::performTransfer(CCHttpRequest* request, CCHttpResponse* response,
                                   const TransferSettings& settings, const std::atomic<bool>* abort) {
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferContext context;
    context.settings = &settings;
    context.errorBuffer = errorBuffer;
    context.abort = abort;
    int code = -1;
    std::vector<char>* body = response->getResponseData();
    std::vector<char>* header = response->getResponseHeader();
    typedef int (*TransferFunction)(CCHttpRequest*, const TransferContext&, ResponseAppender, std::vector<char>*,
                                    int*, ResponseAppender, std::vector<char>*);
    TransferFunction function = nullptr;
    switch (request->getRequestType()) {
        case CCHttpRequest::kHttpRequestGet: function = processGetTask; break;
        case CCHttpRequest::kHttpRequestPost: function = processPostTask; break;
        case CCHttpRequest::kHttpRequestPut: function = processPutTask; break;
        case CCHttpRequest::kHttpRequestDelete: function = processDeleteTask; break;
        default: break;
    }
    int failed = 1;
    if (function != nullptr) {
        failed = function(request, context, appendResponseBytes, body, &code, appendHeaderBytes, header);
    } else {
        // No transfer runs for any other type, and that is a failure, not a success.
        writeError(errorBuffer, kUnsupportedTypeText);
    }
    response->setResponseCode(code);
    response->setSucceed(failed == 0);
    response->setErrorBuffer(failed != 0 ? errorBuffer : "");
}

}  // namespace extension
}  // namespace engine
