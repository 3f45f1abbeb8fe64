#pragma once
// std::to_chars and std::from_chars, floats included, on standard libraries that lack the
// floating-point forms (the web compiler's libc++): there a float is written with nine
// significant digits, which reads back to the same float, and read by strtod under the rules
// from_chars keeps (no leading space or '+', no hexadecimal form, the whole text a number).
// Integers always go straight to the standard library; so does everything where the library
// has the floating-point forms.

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.9g", static_cast<double>(value));
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    return {first + n, std::errc{}};
  } else {
    return std::to_chars(first, last, value);
  }
#else
  return std::to_chars(first, last, value);
#endif
}

// With a format and a precision: printf's "%.*g" (general) or "%.*f" (fixed) in the "C" locale,
// which is what the standard's forms write.
inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
#if !defined(__cpp_lib_to_chars)
  const char* spec = format == std::chars_format::fixed ? "%.*f" : format == std::chars_format::scientific ? "%.*e" : "%.*g";
  const int n = std::snprintf(first, static_cast<std::size_t>(last - first), spec, precision, value);
  if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
  return {first + n, std::errc{}};
#else
  return std::to_chars(first, last, value, format, precision);
#endif
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string::npos)
      return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(v);
    return {stop, std::errc{}};
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace eng
