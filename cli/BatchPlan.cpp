#include "cli/BatchPlan.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "export/ExportTypes.h"

namespace {

// A file by device and inode, so that two names of one file compare equal.
using FileIdentity = std::pair<dev_t, ino_t>;

bool identify(const std::string& path, FileIdentity* identity) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    *identity = {status.st_dev, status.st_ino};
    return true;
}

}  // namespace

BatchPlan BatchPlan::single(const std::string& input, const std::string& output) {
    BatchPlan plan;
    plan.jobs_.push_back({input, output, {}});
    return plan;
}

std::string BatchPlan::outputFor(const std::string& input, const std::string& folder, int type) {
    // Without a type the extension alone chooses the file form; the compression read later
    // picks only among the TIFF forms.
    const int form = type >= 0 ? type : prudentExportTypeForFile(input, 0, 0);
    const std::string stem = std::filesystem::path(input).stem().string();
    return (std::filesystem::path(folder) / (stem + "." + requiredFileTypeForExportType(form < 0 ? 1 : form))).string();
}

BatchPlan BatchPlan::intoFolder(const std::vector<std::string>& inputs, const std::string& folder, int type,
                                bool overwrite) {
    std::set<FileIdentity> inputFiles;
    for (const std::string& input : inputs) {
        FileIdentity identity;
        if (identify(input, &identity)) inputFiles.insert(identity);
    }
    BatchPlan plan;
    std::map<std::string, std::string> claimed;  // output name → the input that has it
    for (const std::string& input : inputs) {
        Job job{input, outputFor(input, folder, type), {}};
        FileIdentity identity;
        const bool exists = identify(job.output, &identity);
        const auto [earlier, isNew] = claimed.emplace(std::filesystem::path(job.output).lexically_normal().string(), input);
        if (exists && inputFiles.count(identity))
            job.refusal = "its output " + job.output + " is an input";
        else if (!isNew)
            job.refusal = "its output " + job.output + " is also the output of " + earlier->second;
        else if (exists && !overwrite)
            job.refusal = job.output + " exists (--overwrite replaces it)";
        plan.jobs_.push_back(std::move(job));
    }
    return plan;
}
