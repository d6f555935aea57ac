// The converter's two access tokens and where they come from.
#include "mail/ConverterTokens.h"

#include <cstdlib>
#include <string_view>

namespace brevora {

namespace {

constexpr std::string_view kBuiltInConversion = "Brv64Cnv-7QmX2kLp9Tz";
constexpr std::string_view kBuiltInConversionWithTime = "Brv64CnvT-4HsW8rNb3Jd";
static_assert(kBuiltInConversion.size() == 20);
static_assert(kBuiltInConversionWithTime.size() == 21);

std::string FromEnvironment(const char* variable, std::string_view builtIn) {
  const char* value = std::getenv(variable);
  // An empty token would let a call without any token through, so empty means "not set".
  return value && *value ? std::string(value) : std::string(builtIn);
}

}  // namespace

ConverterTokens BuiltInConverterTokens() {
  return {std::string(kBuiltInConversion), std::string(kBuiltInConversionWithTime)};
}

ConverterTokens ConverterTokensInForce() {
  return {FromEnvironment(kConversionTokenVariable, kBuiltInConversion),
          FromEnvironment(kConversionWithTimeTokenVariable, kBuiltInConversionWithTime)};
}

}  // namespace brevora
