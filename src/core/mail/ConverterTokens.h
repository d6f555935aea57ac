// The access key of the converter program: two fixed tokens that the main program passes
// as the converter's first argument. Both programs read them from the same setting, so that
// an installation can change the key for both at once.
#pragma once

#include <string>

namespace brevora {

struct ConverterTokens {
  std::string conversion;          // converts
  std::string conversionWithTime;  // converts and copies the input's time onto the output
};

// Environment variables that replace the built-in tokens when set and not empty.
inline constexpr const char* kConversionTokenVariable = "BREVORA_CONVERT_TOKEN";
inline constexpr const char* kConversionWithTimeTokenVariable = "BREVORA_CONVERT_TIME_TOKEN";

// The built-in tokens: 20 and 21 characters.
ConverterTokens BuiltInConverterTokens();

// The tokens in force: each environment variable above when it is set and not empty, else
// the built-in value.
ConverterTokens ConverterTokensInForce();

}  // namespace brevora
