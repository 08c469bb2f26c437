#pragma once
// Number parsing in the "C" locale, whatever the process locale: data files always use '.'.

namespace engine {

// strtod in the C locale; `end` (optional) receives the first unparsed character.
double c_strtod(const char* text, char** end = nullptr);
// atof in the C locale: 0 for null or unparsable text.
double c_atof(const char* text);

}  // namespace engine
