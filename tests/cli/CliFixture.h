#pragma once

// clarivo-cli run as a child process in a temporary folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/CompactBitmap.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyListParser.h"

extern char** environ;

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out, err;
};

inline std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string joined(const std::vector<std::string>& arguments) {
    std::string text = "clarivo-cli";
    for (const std::string& a : arguments) text += " " + a;
    return text;
}

inline int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class CliFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "clarivo-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs a program with the arguments, standard output and error going to files.
    Outcome run(const std::string& program, const std::vector<std::string>& arguments) {
        fs::path out = folder / ".stdout", err = folder / ".stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome result;
        int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = contents(out);
        result.err = contents(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }
    Outcome cli(const std::vector<std::string>& arguments) { return run(CLARIVO_CLI, arguments); }

    std::string write(const std::string& name, const Data& data) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), data.size());
        return path;
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The three samples of pixel (x, y), rows counted from the top.
    static uint8_t* at(CompactBitmap& picture, int x, int y) {
        return picture.bitmapData() + y * picture.bytesPerRow() + 3 * x;
    }
    static const uint8_t* at(const CompactBitmap& picture, int x, int y) {
        return picture.bitmapData() + y * picture.bytesPerRow() + 3 * x;
    }

    // Writes the picture as the uncompressed TIFF "in.tiff" and keeps it as `source`; the path.
    std::string writeSource(std::shared_ptr<CompactBitmap> picture) {
        source = std::move(picture);
        sourcePath = write("in.tiff", source->TIFFRepresentationUsingCompression(1, 0));
        return sourcePath;
    }
    // A source whose i-th pixel along the rows is (i, 255 − i, 7 i) modulo 256: with 256 pixels
    // or more, every sample value in each channel.
    std::string writeRamp(int width, int height) {
        auto picture = CompactBitmap::initWithPixelSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = at(*picture, x, y);
                const int i = y * width + x;
                p[0] = uint8_t(i), p[1] = uint8_t(255 - i), p[2] = uint8_t(i * 7);
            }
        return writeSource(picture);
    }

    // Runs clarivo-cli and reads back the picture it wrote to the file `name`; nullptr, with a
    // failure, when the run failed or the picture is not the source's size.
    std::shared_ptr<CompactBitmap> output(const std::vector<std::string>& arguments, const std::string& name) {
        const Outcome outcome = cli(arguments);
        if (outcome.status != 0) {
            ADD_FAILURE() << joined(arguments) << " exited with " << outcome.status << "\n" << outcome.err;
            return nullptr;
        }
        auto out = CompactBitmap::initWithContentsOfFile(path(name));
        if (!out) {
            ADD_FAILURE() << name << " does not read back";
            return nullptr;
        }
        EXPECT_EQ(out->pixelsWide(), source->pixelsWide()) << name;
        EXPECT_EQ(out->pixelsHigh(), source->pixelsHigh()) << name;
        if (out->pixelsWide() != source->pixelsWide() || out->pixelsHigh() != source->pixelsHigh()) return nullptr;
        return out;
    }

    using SampleRule = std::function<int(int x, int y, int channel)>;
    // Every sample of out against want(x, y, channel); the first difference is reported and ends
    // the comparison. Returns how many samples differ from the source's.
    int expectSamples(const CompactBitmap& out, const SampleRule& want, const std::string& what = "") {
        int changed = 0;
        for (int y = 0; y < source->pixelsHigh(); ++y)
            for (int x = 0; x < source->pixelsWide(); ++x)
                for (int c = 0; c < 3; ++c) {
                    const int expected = want(x, y, c);
                    if (at(out, x, y)[c] != expected) {
                        ADD_FAILURE() << what << " pixel " << x << "," << y << " sample " << c << " is "
                                      << int(at(out, x, y)[c]) << ", not " << expected;
                        return changed;
                    }
                    changed += expected != at(*source, x, y)[c];
                }
        return changed;
    }

    // apply with the options to the source, written to "out.tiff" and judged by want. Returns
    // how many samples the tool changed.
    int expectApplied(const std::vector<std::string>& options, const SampleRule& want) {
        std::vector<std::string> arguments{"apply"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {sourcePath, path("out.tiff")});
        const auto out = output(arguments, "out.tiff");
        return out ? expectSamples(*out, want, joined(arguments)) : 0;
    }

    // describe with the options: what it wrote to standard output.
    std::string describe(const std::vector<std::string>& options) {
        std::vector<std::string> arguments{"describe"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const Outcome outcome = cli(arguments);
        EXPECT_EQ(outcome.status, 0) << joined(arguments) << "\n" << outcome.err;
        return outcome.out;
    }

    // GNUstep's property-list parser reads the text as one dictionary.
    void expectParsedAsADictionary(const std::string& text) {
        const std::string file = write("description.plist", Data(text.begin(), text.end()));
        const Outcome parsed = run("plparse", {file});
        EXPECT_EQ(parsed.status, 0) << parsed.out << parsed.err;
        EXPECT_NE((parsed.out + parsed.err).find("- a dictionary"), std::string::npos) << parsed.out << parsed.err;
    }

    // Read back by GNUstep's parser and by our own: the keys in that order, and the string
    // values of some of them.
    void expectDescription(const std::string& text, const std::vector<std::string>& keys,
                           const std::vector<std::pair<std::string, std::string>>& values) {
        expectParsedAsADictionary(text);
        const std::optional<PropertyList> parsed = parsePropertyList(text);
        ASSERT_TRUE(parsed && parsed->isDictionary()) << text;
        std::vector<std::string> found;
        for (const PropertyList::Entry& entry : *parsed->dictionary()) found.push_back(entry.first);
        EXPECT_EQ(found, keys);
        for (const auto& [key, value] : values) {
            const PropertyList* object = parsed->objectForKey(key);
            ASSERT_TRUE(object) << key;
            EXPECT_EQ(object->stringValue(), value) << key;
        }
    }
    // Everything in the folder: a failed command must leave nothing behind.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    std::shared_ptr<CompactBitmap> source;  // the picture writeSource wrote
    std::string sourcePath;
};
