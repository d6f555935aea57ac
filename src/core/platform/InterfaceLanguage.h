// The interface language, by the number the program's files and messages use for it.
#pragma once

namespace brevora {

enum class Language { German = 1, English = 2 };

}  // namespace brevora
