#pragma once
// URL helpers for callers of the HTTP client: query values are percent-encoded before they go
// into a URL, and a URL that goes into a log line is redacted first (URLs carry account names
// and scrambled passwords).  Built on libcurl's escaping and URL parser.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace extension {

// Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) becomes an upper-case %XX.
std::string percentEncode(std::string_view text);

// Decodes %XX escapes ("+" stays "+").  False, with `out` untouched, when some "%" is not
// followed by two hexadecimal digits.
bool percentDecode(std::string_view text, std::string& out);

// "k=v&k2=v2" in the given order, names and values percent-encoded.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);

// The URL for a log line: scheme, host, port, path and the names of the query are kept; every
// query value and any user information become "***".  A text the URL parser refuses gives
// "(invalid URL)".
std::string redactedUrl(std::string_view url);

}  // namespace extension
}  // namespace engine
