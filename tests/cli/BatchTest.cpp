// apply as the batch tool: chains and recipes, the output folder's names, failing and
// interrupted batches.
#include <signal.h>

#include <chrono>
#include <thread>

#include "cli/CliFixture.h"

namespace {

// Drives the program's apply command over several pictures and judges it by exit status, standard
// error and the files left behind. The tests expect status 0 when every file is written, 1 when
// some file failed and 2 when the arguments are refused. Tests that need only the result go
// through cli or shell, which wait for the child. The two signal tests use startSharpnessBatch,
// which returns while the child still works, so they send their signal and then reap it with
// waitpid before looking at the folder.
class Batch : public CliFixture {
protected:
    // A picture of w × h pixels whose samples depend on the seed.
    std::string picture(const std::string& name, int seed, int w = 40, int h = 24) {
        auto bitmap = CompactBitmap::initWithPixelSize(w, h);
        // x counts samples, three to a pixel, and the sum wraps modulo 256. With seed 3, sample 1
        // of row 2 is 3 + 5 + 34 = 42. Different seeds give different pictures, so outputs mixed
        // up between inputs would show.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3 * w; ++x) bitmap->bitmapData()[y * bitmap->bytesPerRow() + x] = uint8_t(seed + 5 * x + 17 * y);
        return write(name, bitmap->TIFFRepresentationUsingCompression(1, 0));
    }
    // The file names in a folder, sorted.
    static std::vector<std::string> names(const fs::path& where) {
        std::vector<std::string> found;
        // A directory iterator gives entries in no particular order, so the sort below is what
        // lets tests compare with a fixed list.
        for (const auto& entry : fs::directory_iterator(where)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // Runs a shell command line (for a pipe into standard input).
    Outcome shell(const std::string& line) { return run("sh", {"-c", line}); }

    // Starts Sharpness over batchSize pictures into "out", one worker, standard error into
    // "err.txt", and answers its process once the first file is written.
    static constexpr int batchSize = 40;
    // The caller owns the returned process and must waitpid it. One worker and forty pictures of
    // 600 × 400 keep the batch busy long enough for a signal to arrive before it ends.
    pid_t startSharpnessBatch() {
        fs::create_directory(folder / "out");
        std::vector<std::string> arguments{CLARIVO_CLI, "apply", "--tool", "Sharpness", "--jobs", "1", "--out-dir", path("out")};
        for (int i = 0; i < batchSize; ++i) arguments.push_back(picture("p" + std::to_string(i) + ".tiff", i, 600, 400));
        std::vector<char*> argv;
        // argv points into the strings of arguments, so the list must be complete before this
        // loop. A later push_back could move the strings and leave the pointers dangling.
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The error file lies beside "out", not in it. Inside, it would end the wait for a first
        // output at once and be counted among the results.
        posix_spawn_file_actions_addopen(&actions, 2, path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, CLARIVO_CLI, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        while (fs::is_empty(folder / "out")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return pid;
    }
};

// Each --set applies to the --tool before it. The lower-case mark3 and sharpness are deliberate:
// the step-by-step run spells them Mark3 and Sharpness, so equal results also show that case does
// not matter.
const std::vector<std::string> levelsThenSharpness = {"--tool", "Levels",    "--set", "Mark0=10", "--set", "mark3=60",
                                                      "--tool", "sharpness", "--set", "Strength=80"};

}  // namespace

TEST_F(Batch, AChainEqualsEachToolInTurnAndARecipeOfTheSameSteps) {
    const std::string in = picture("in.tiff", 3);
    // The intermediate file is uncompressed, so it hands the second tool the exact samples the
    // first one made. A lossy type here would make the two-step result differ from the chain.
    ASSERT_EQ(cli({"apply", "--tool", "Levels", "--set", "Mark0=10", "--set", "Mark3=60", "--type", "0", in, path("mid.tiff")}).status, 0);
    ASSERT_EQ(cli({"apply", "--tool", "Sharpness", "--set", "Strength=80", "--type", "0", path("mid.tiff"), path("turn.tiff")}).status, 0);

    std::vector<std::string> chained{"apply"};
    chained.insert(chained.end(), levelsThenSharpness.begin(), levelsThenSharpness.end());
    chained.insert(chained.end(), {"--type", "0", in, path("chain.tiff")});
    const Outcome outcome = cli(chained);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(contents(path("chain.tiff")), contents(path("turn.tiff")));
    // Without this, two tools that both did nothing would pass the comparison above.
    EXPECT_NE(contents(path("chain.tiff")), contents(in));

    // The stream is a temporary, closed at the end of the statement, so the recipe is on disk
    // before the program reads it. Its list order is the order of the steps.
    std::ofstream(path("steps.recipe"))
        << "( { Tool = Levels; Settings = { Mark0 = 10; Mark3 = 60; }; }, { Tool = Sharpness; Settings = { Strength = 80; }; } )";
    ASSERT_EQ(cli({"apply", "--recipe", path("steps.recipe"), "--type", "0", in, path("recipe.tiff")}).status, 0);
    EXPECT_EQ(contents(path("recipe.tiff")), contents(path("turn.tiff")));
}

TEST_F(Batch, OutputsAreNamedByTheTypeAndNeverReplaceAnInputOrAnExistingFile) {
    fs::create_directory(folder / "out");
    const std::string a = picture("a.tiff", 1), b = picture("b.x.tiff", 2);
    // Type 5 makes a JPEG file, which djpeg confirms further down for the batch output of the same
    // name.
    ASSERT_EQ(cli({"export", "--type", "5", a, path("c.jpg")}).status, 0);
    ASSERT_EQ(cli({"export", "--type", "1", a, path("d.png")}).status, 0);  // a TIFF named .png
    const std::string c = path("c.jpg"), d = path("d.png");

    // Without --type each takes the type a plain Save chooses: TIFF with LZW where none fits.
    Outcome outcome = cli({"apply", "--tool", "Tone", "--quiet", "--out-dir", path("out"), a, b, c, d});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The ending follows what the file holds, not what it is called: the TIFF named d.png comes
    // out as d.tiff. Only the last ending is exchanged, so b.x.tiff keeps its "b.x".
    EXPECT_EQ(names(folder / "out"), (std::vector<std::string>{"a.tiff", "b.x.tiff", "c.jpg", "d.tiff"}));
    EXPECT_EQ(run("tiffinfo", {path("out/d.tiff")}).status, 0);
    EXPECT_EQ(run("djpeg", {"-outfile", "/dev/null", path("out/c.jpg")}).status, 0);

    // An existing output stays without --overwrite; the others are written.
    fs::remove(folder / "out" / "b.x.tiff");
    const std::string before = contents(path("out/a.tiff"));
    // Levels with Mark0=30 gives other samples than the Tone run that made out/a.tiff. That is why
    // unchanged contents prove the file was left alone here, and changed contents prove it was
    // replaced with --overwrite.
    outcome = cli({"apply", "--tool", "Levels", "--set", "Mark0=30", "--out-dir", path("out"), a, b});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("out/a.tiff exists"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("1 of 2 files written, 1 failed"), std::string::npos) << outcome.err;
    EXPECT_EQ(contents(path("out/a.tiff")), before);
    EXPECT_TRUE(fs::exists(folder / "out" / "b.x.tiff"));
    outcome = cli({"apply", "--tool", "Levels", "--set", "Mark0=30", "--overwrite", "--out-dir", path("out"), a});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(contents(path("out/a.tiff")), before);

    // Into the inputs' own folder: never over an input, --overwrite or not, and never twice
    // onto one name.
    const std::string original = contents(a);
    // The twin has the same file name in another folder, so both inputs lead to one output name in
    // a shared folder.
    fs::create_directory(folder / "other");
    const std::string twin = (folder / "other" / "a.tiff").string();
    fs::copy_file(a, twin);
    // Type 5 changes the ending, so a.tiff and its twin both aim at a.jpg and neither aims at an
    // input. The clash between the two outputs is thus the failure under test, and the message
    // names the input that claimed the name first.
    outcome = cli({"apply", "--tool", "Levels", "--overwrite", "--type", "5", "--out-dir", folder.string(), a, twin, b});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("is also the output of " + a), std::string::npos) << outcome.err;
    EXPECT_EQ(contents(a), original);
    // Without --type the output of a.tiff is again a.tiff in the same folder, the input itself.
    // --overwrite permits replacing older outputs but not this.
    outcome = cli({"apply", "--tool", "Levels", "--overwrite", "--out-dir", folder.string(), a});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("is an input"), std::string::npos) << outcome.err;
    EXPECT_EQ(contents(a), original);
}

TEST_F(Batch, AFailingFileIsReportedAndTheRestAreWritten) {
    fs::create_directory(folder / "out");
    const std::string good1 = picture("good1.tiff", 1), good2 = picture("good2.tiff", 2);
    Data tiff = CompactBitmap::initWithContentsOfFile(good1)->TIFFRepresentationUsingCompression(1, 0);
    // The first third of a valid file still starts like a TIFF, so the failure comes from missing
    // data rather than from an unknown format.
    const std::string broken = write("broken.tiff", Data(tiff.begin(), tiff.begin() + long(tiff.size() / 3)));
    const std::string list = path("names.txt");
    // A name with terminal controls in it shows them as "?".
    std::ofstream(list) << good1 << "\n" << broken << "\n" << path("missing.tiff") << "\n"
                        << path("gone\x1b]0;title\x07.tiff") << "\n" << good2 << "\n";

    // The operand "-" makes the program read input names from standard input, one to a line. A
    // shell is needed for the redirection, since run sets up only standard output and error.
    const Outcome outcome = shell(std::string(CLARIVO_CLI) + " apply --tool Saturation --set Saturation=40 --jobs 2 --out-dir " +
                                  path("out") + " - < " + list);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(names(folder / "out"), (std::vector<std::string>{"good1.tiff", "good2.tiff"}));
    EXPECT_NE(outcome.err.find(broken), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("missing.tiff"), std::string::npos) << outcome.err;
    // Each control byte becomes one "?", here the escape and the bell, while the printable
    // characters between them stay.
    EXPECT_NE(outcome.err.find("gone?]0;title?.tiff"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
    EXPECT_NE(outcome.err.find("2 of 5 files written, 3 failed"), std::string::npos) << outcome.err;
    // Not a terminal: no progress line, one line per failure and the summary.
    EXPECT_EQ(outcome.err.find('\r'), std::string::npos);
    // Three failures and one summary make four lines. With two workers the failures may come in
    // any order, so the checks above search for each name instead of comparing the whole text.
    EXPECT_EQ(countLines(outcome.err), 4) << outcome.err;
}

TEST_F(Batch, AnInterruptedBatchKeepsWhatIsDoneAndLeavesNoPartialFile) {
    const pid_t pid = startSharpnessBatch();
    ::kill(pid, SIGINT);  // as a person presses Ctrl+C
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The program must end by the signal itself, not by an exit status, so that a calling shell
    // can tell it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::vector<std::string> written = names(folder / "out");
    // Strictly fewer than forty shows that the signal stopped the batch rather than arriving after
    // its end.
    EXPECT_LT(written.size(), size_t(batchSize));
    for (const std::string& name : written) {
        // rfind from position 0 is a prefix test. The outputs are p0.tiff to p39.tiff, so an entry
        // starting otherwise would be a leftover.
        EXPECT_EQ(name.rfind("p", 0), 0u) << name << " is not an output";
        auto out = CompactBitmap::initWithContentsOfFile(path("out/" + name));
        EXPECT_TRUE(out && out->pixelsWide() == 600 && out->pixelsHigh() == 400) << name;
    }
    // The reported count must equal the files found, so a file may count as written only once it
    // is in place under its final name.
    EXPECT_NE(contents(path("err.txt")).find("interrupted: " + std::to_string(written.size()) + " of 40 files written"),
              std::string::npos)
        << contents(path("err.txt"));
}

// Needs Linux: /proc lists the child processes of a thread in its "children" file. With one job
// the first number there is the worker, and the loop waits until the list is not empty.
TEST_F(Batch, AWorkerThatDiesFailsItsFileAloneAndAnotherDoesTheRest) {
    const pid_t pid = startSharpnessBatch();
    // The one worker, brought down as a hostile picture would bring it down.
    std::string children;
    while (children.empty()) children = contents("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    ::kill(std::stoi(children), SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The parent outlives its worker and exits normally, with the status of a batch in which some
    // file failed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string err = contents(path("err.txt"));
    EXPECT_NE(err.find("ended by signal 9"), std::string::npos) << err;
    // 39 written with a single job means that a new worker took over the remaining pictures after
    // the first was killed.
    EXPECT_NE(err.find("39 of 40 files written, 1 failed"), std::string::npos) << err;
    // What the worker was writing when it died cannot be cleaned up; the outputs are whole.
    size_t outputs = 0;
    for (const std::string& name : names(folder / "out")) {
        // A partial file left by the killed worker is passed over here, as it does not carry the
        // final ending.
        if (!name.ends_with(".tiff")) continue;
        ++outputs;
        auto out = CompactBitmap::initWithContentsOfFile(path("out/" + name));
        EXPECT_TRUE(out && out->pixelsWide() == 600 && out->pixelsHigh() == 400) << name;
    }
    // A worker killed between its rename and its report leaves that file whole, and failed.
    EXPECT_TRUE(outputs == 39u || outputs == 40u) << outputs;
}

TEST_F(Batch, WrongArgumentsExitWithUsageAndWriteNothing) {
    const std::string in = picture("in.tiff", 0);
    std::ofstream(path("unknown.recipe")) << "( { Tool = Levels; }, { Tool = Vignette; } )";
    // The checks after the loop pick cases by index: 2 is the field that Levels has but Tone
    // lacks, 3 the unknown tool in a recipe, 5 the endless file. A case inserted before them
    // shifts these numbers.
    const std::vector<std::vector<std::string>> cases = {
        {"apply", "--set", "Mark0=1", "--tool", "Levels", "--tool", "Tone", in, path("o.tiff")},
        {"apply", "--tool", "Levels", "--tool", "Blur", in, path("o.tiff")},
        {"apply", "--tool", "Levels", "--tool", "Tone", "--set", "Mark0=1", in, path("o.tiff")},
        {"apply", "--recipe", path("unknown.recipe"), in, path("o.tiff")},
        {"apply", "--recipe", path("missing.recipe"), in, path("o.tiff")},
        {"apply", "--recipe", "/dev/zero", in, path("o.tiff")},
        {"apply", "--recipe", path("unknown.recipe"), "--tool", "Levels", in, path("o.tiff")},
        {"apply", "--tool", "Levels", "--jobs", "0", "--out-dir", folder.string(), in},
        {"apply", "--tool", "Levels", "--out-dir", path("none"), in},
        {"apply", "--tool", "Levels", "--out-dir", folder.string()},
        {"apply", "--tool", "Levels", "--out-dir", folder.string(), "-", in},
        {"apply", "--tool", "Levels", "--quiet", in},
    };
    for (const auto& arguments : cases) {
        const Outcome r = cli(arguments);
        EXPECT_EQ(r.status, 2) << joined(arguments) << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: clarivo-cli"), std::string::npos) << joined(arguments);
    }
    EXPECT_NE(cli(cases[3]).err.find("unknown tool 'Vignette'"), std::string::npos);
    EXPECT_NE(cli(cases[2]).err.find("has no field 'Mark0'"), std::string::npos);
    // /dev/zero never ends, so this returns only because reading stops at the limit of 1024 × 1024
    // bytes.
    EXPECT_NE(cli(cases[5]).err.find("a recipe is at most 1048576 bytes"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("o.tiff")));
}
