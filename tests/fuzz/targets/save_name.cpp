// The Save panel's name completion over hostile names: the first byte picks the required
// extension, the first line is a folder below a scratch folder (which holds a dot-file, a name
// with another extension, a link to nothing and a folder nobody may enter), the rest is the
// name typed. Nothing may throw; the answer must carry the extension, and the user must be
// asked exactly when the extension was added here and something is at the path.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "platform/foundation/SaveAsName.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path root;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "clarivo-fuzz-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        for (const char* name : {".hidden.jpg", "a.jpg.tiff", "x.eps", "closed/x.png.tiff"}) {
            fs::create_directories((root / name).parent_path());
            std::ofstream(root / name) << "kept";
        }
        fs::create_directory(root / "folder.tiff");
        fs::create_symlink(root / "nowhere", root / "gone.jpg");
        fs::permissions(root / "closed", fs::perms::none);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::permissions(root / "closed", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const Scratch scratch;
    static const char* const types[] = {"tiff", "eps", "jpg"};
    const std::string type = types[data[0] % 3];
    const std::string text = textOf(data + 1, size - 1);
    const size_t line = text.find('\n');
    const std::string folder = scratch.root.string() + "/" + text.substr(0, line);
    const std::string typed = line == std::string::npos ? std::string() : text.substr(line + 1);

    const std::optional<SaveAsName> name = SaveAsName::complete(folder, typed, type);
    if (!name) {
        if (!typed.empty() && typed.find('\0') == std::string::npos && folder.find('\0') == std::string::npos)
            std::abort();  // a name that names a file was refused
        return 0;
    }
    if (!endsWith(name->path(), "." + type) || name->path().find('\0') != std::string::npos) std::abort();
    struct stat entry;
    const bool added = !endsWith(typed, "." + type);
    const bool taken = ::lstat(name->path().c_str(), &entry) == 0;
    if (name->asksBeforeReplacing() != (added && taken)) std::abort();
    return 0;
}
