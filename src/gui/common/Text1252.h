// Core text is Windows-1252 bytes; the windows work in QString. These convert at the edge.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace brevora {

QString FromCp1252(const std::string& text);
// Characters that Windows-1252 cannot hold become "?".
std::string ToCp1252(const QString& text);

// A file path as the system names it (bytes of the local 8-bit encoding) and back.
QString FromNativePath(const std::string& path);
std::string ToNativePath(const QString& path);
inline QString PathText(const std::filesystem::path& path) { return FromNativePath(path.string()); }
inline std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(ToNativePath(text)); }

}  // namespace brevora
