// Loading the program's own libraries and checking their tables.
#include "common/ProgramLibrary.h"

#include <dlfcn.h>

#include <QCoreApplication>

namespace brevora {

namespace {

// Looks text up under the same context the QT_TRANSLATE_NOOP markers below use, so the marked
// messages are found in the installed translations.
QString Translated(const char* text) { return QCoreApplication::translate("brevora::ProgramLibrary", text); }

}  // namespace

// The checks stop at the first problem, in the order Missing, NotLoadable, NoTable, OtherVersion.
// Only a load without a problem carries a table.
LibraryLoad LoadLibraryFrom(const std::filesystem::path& folder, const char* fileName, std::uint32_t version,
                            std::uint32_t size) {
  LibraryLoad load;
  load.path = folder / fileName;
  std::error_code error;
  // An empty folder, which LoadProgramLibrary passes when the program's own path cannot be read,
  // counts as a missing file. So does a failed file check, reported through error_code instead of
  // an exception.
  if (folder.empty() || !std::filesystem::is_regular_file(load.path, error)) {
    load.problem = LibraryProblem::Missing;
    return load;
  }
  // A full path: dlopen then never searches the system's library folders.
  void* handle = ::dlopen(load.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW resolves every symbol at load time, so a library lacking one fails here rather than
  // at a later call. dlerror's text is kept, or an empty detail when it gives none.
  if (!handle) {
    const char* reason = ::dlerror();
    load.problem = LibraryProblem::NotLoadable;
    load.detail = reason ? reason : "";
    return load;
  }
  // The exported function is called to get the table. A missing symbol and a null result both
  // count as NoTable.
  const auto entry = reinterpret_cast<LibraryTableFunction>(::dlsym(handle, kLibraryTableSymbol));
  const LibraryTableHeader* table = entry ? entry() : nullptr;
  if (!table) {
    load.problem = LibraryProblem::NoTable;
  } else if (table->version != version || table->size != size) {
    load.problem = LibraryProblem::OtherVersion;
    load.version = table->version;
  } else {
    load.table = table;
  }
  // A library that is not used is not kept: nothing of it may run.
  if (!load.table) ::dlclose(handle);
  return load;
}

LibraryLoad LoadProgramLibrary(const char* fileName, std::uint32_t version, std::uint32_t size) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return LoadLibraryFrom(error ? std::filesystem::path() : program.parent_path(), fileName, version, size);
}

// The message names only the file and its folder. None gives an empty string, which tells the
// caller the library can be used.
QString LibraryProblemText(const LibraryLoad& load) {
  const QString file = QString::fromStdString(load.path.filename().string());
  const QString folder = QString::fromStdString(load.path.parent_path().string());
  switch (load.problem) {
    case LibraryProblem::None: return {};
    case LibraryProblem::Missing:
      return Translated(QT_TRANSLATE_NOOP("brevora::ProgramLibrary", "Die Programmdatei „%1“ fehlt im Programmordner „%2“."))
          .arg(file, folder);
    case LibraryProblem::NotLoadable:
      return Translated(QT_TRANSLATE_NOOP("brevora::ProgramLibrary", "Die Programmdatei „%1“ konnte nicht geladen werden:\n%2"))
          .arg(file, QString::fromLocal8Bit(load.detail.c_str()));
    case LibraryProblem::NoTable:
      return Translated(QT_TRANSLATE_NOOP("brevora::ProgramLibrary", "Die Programmdatei „%1“ ist beschädigt."))
          .arg(file);
    case LibraryProblem::OtherVersion:
      return Translated(QT_TRANSLATE_NOOP("brevora::ProgramLibrary",
                                          "Die Programmdatei „%1“ gehört zu einer anderen Version von Brevora "
                                          "(Schnittstelle %2) und wird nicht verwendet."))
          .arg(file)
          .arg(load.version);
  }
  // Reached only for a value outside the listed cases.
  return {};
}

}  // namespace brevora
