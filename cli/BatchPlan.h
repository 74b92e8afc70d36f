#pragma once

#include <string>
#include <vector>

// The files of a batch: each input with the output it gets, DIR/<base name>.<extension of the
// type> (without --type, the type a plain Save of the input chooses), and the reason it is
// refused before any work: it would replace an input, an output of an earlier input, or an
// existing file without --overwrite.
class BatchPlan {
public:
    struct Job {
        std::string input;
        std::string output;
        std::string refusal;  // empty when the job runs
    };

    // One input written to the output named, replaced as the one-file form does.
    static BatchPlan single(const std::string& input, const std::string& output);
    // The inputs into the folder.
    static BatchPlan intoFolder(const std::vector<std::string>& inputs, const std::string& folder, int type,
                                bool overwrite);

    const std::vector<Job>& jobs() const { return jobs_; }

    // The output name of an input in the folder: its base name with the type's extension.
    static std::string outputFor(const std::string& input, const std::string& folder, int type);

private:
    std::vector<Job> jobs_;
};
