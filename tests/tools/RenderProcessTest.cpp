// SPDX-License-Identifier: GPL-3.0-or-later
// vantora-render as a user meets it: whole processes started by the shell,
// with their exit codes, standard output and error, and the files they leave.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "io/PngFile.h"
#include "tests/tools/TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct TProcessRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class RenderProcess : public TTestFolder {
protected:
  // Runs a POSIX shell script in the folder, with $R the program; what the
  // script writes on its standard output and error is captured.
  TProcessRun Shell(const std::string& script) const {
    const fs::path out = Folder / ".out";
    const fs::path err = Folder / ".err";
    const std::string command = "cd '" + Folder.string() + "' && R='" + VANTORA_RENDER_PROGRAM + "' && { " +
                                script + "\n} >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    TProcessRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = Contents(out);
    run.Err = Contents(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  // The files in the folder: no temporary file may stay behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

const std::string Usage = "Usage: vantora-render";

// The system's reason for an error, in the language of the locale the test
// runs in, which the program inherits; with the line's end.
std::string Reason(int error) { return std::string(std::strerror(error)) + "\n"; }

// One row per way a run may go wrong for the user, with the exit code and
// the exact text of the line that says so.
struct TProcessCase {
  const char* Name;
  std::string Script;
  int ExitCode;
  std::string Err;  // the whole of standard error, or its start when it ends with the usage
  std::string Out;
};

TEST_F(RenderProcess, ExitCodesAndMessagesAreHonest) {
  const TProcessCase cases[] = {
      {"stdout on a full disk", "$R --stats >/dev/full", 1,
       "vantora-render: cannot write standard output: " + Reason(ENOSPC), ""},
      {"stdout closed", "$R --method both >&-", 1, "vantora-render: cannot write standard output: " + Reason(EBADF),
       ""},
      {"help on a full disk", "$R --help >/dev/full", 1,
       "vantora-render: cannot write standard output: " + Reason(ENOSPC), ""},
      {"stderr on a full disk, a message to show", "$R --rx 'sin(' 2>/dev/full", 1, "", ""},
      {"stderr closed, nothing to show", "$R --out a.png 2>&-", 0, "", ""},
      {"empty file name", "$R --out ''", 2, "vantora-render: option --out needs a file name, not an empty value\n\n" + Usage, ""},
      {"an option for a file name", "$R --out --stats", 2,
       "vantora-render: option --out needs a value, not the option --stats\n\n" + Usage, ""},
      {"a dash for a file name", "$R --out -x.png", 2,
       "vantora-render: option --out needs a file name, not -x.png (for a file of that name write ./-x.png)\n\n" +
           Usage,
       ""},
      {"an option for a number", "$R --alfa --beta 30", 2,
       "vantora-render: option --alfa needs a value, not the option --beta\n\n" + Usage, ""},
      {"an option for a formula", "$R --rx=--ry", 2,
       "vantora-render: option --rx needs a value, not the option --ry\n\n" + Usage, ""},
      {"empty number", "$R --segm-r ''", 2,
       "vantora-render: option --segm-r needs a number, not an empty value\n\n" + Usage, ""},
      {"blank number", "$R --dist=' '", 2,
       "vantora-render: option --dist needs a number, not an empty value\n\n" + Usage, ""},
      {"a budget that is not a number", "$R --max-visits lots", 2,
       "vantora-render: --max-visits must be a number from 1 to 1e15, not lots\n\n" + Usage, ""},
      {"a budget of 0", "$R --max-visits 0", 2, "vantora-render: --max-visits must be a number from 1 to 1e15, not 0\n\n" + Usage,
       ""},
      {"a budget beyond doubles", "$R --max-visits 1e400", 2,
       "vantora-render: --max-visits must be a number from 1 to 1e15, not 1e400\n\n" + Usage, ""},
      {"no threads", "$R --threads 0", 2,
       "vantora-render: --threads must be a whole number from 1 to 256, not 0\n\n" + Usage, ""},
      {"fewer than no threads", "$R --threads=-2", 2,
       "vantora-render: --threads must be a whole number from 1 to 256, not -2\n\n" + Usage, ""},
      {"threads that are no number", "$R --threads all", 2,
       "vantora-render: --threads must be a whole number from 1 to 256, not all\n\n" + Usage, ""},
      {"a fraction of a thread", "$R --threads 1.5", 2,
       "vantora-render: --threads must be a whole number from 1 to 256, not 1.5\n\n" + Usage, ""},
      {"more threads than a run takes", "$R --threads 257", 2,
       "vantora-render: --threads must be a whole number from 1 to 256, not 257\n\n" + Usage, ""},
      // Beyond the cores of any machine the tests run on: the run gets the
      // threads and paints the same picture, with nothing from the pool.
      {"more threads than cores",
       "$R --threads 64 --segm-r 200 --segm-s 200 --out many.png && "
       "$R --threads 1 --segm-r 200 --segm-s 200 --out one.png && cmp many.png one.png && rm many.png one.png",
       0, "", ""},
      {"escape in a formula", "$R --rx \"$(printf 'r\\033[2J')\"", 1, "Chybny vyraz\nin x(r,s) = r\\e[2J\n", ""},
      {"newline in a formula", "$R --rx \"$(printf 'r\\n+s')\"", 1, "Chybny vyraz\nin x(r,s) = r\\n+s\n", ""},
      {"carriage return in a number", "$R --segm-r \"$(printf '40\\r')\"", 1, "Segm. r: \"40\\r\" is not a number\n",
       ""},
      {"bell and a stray byte in an option", "$R \"$(printf -- '--a\\007\\377')\"", 2,
       "vantora-render: unknown option --a\\x07\\xFF\n\n" + Usage, ""},
      {"the formula's message and the JSON before a failed write",
       "$R --rx 'sin(' --out /nonexistent/x.png --stats --partial", 1,
       "Chybny vyraz\nin x(r,s) = sin(\nvantora-render: cannot write /nonexistent/x.png: " + Reason(ENOENT),
       "{\"method\":\"sort\",\"completed\":false,\"grid_points\":0,\"walks\":0,\"cells_painted\":0,\"slabs\":0,"
       "\"repaints\":0,\"depth_min\":null,\"depth_max\":null,\"time_ms\":null,\"fill_ms\":null,\"sort_ms\":null,"
       "\"paint_ms\":null,\"colour_min\":null,\"colour_max\":null}\n"},
      {"a refused method has no time and no ratio", "$R --method both --rz '1/(s-s)'", 1,
       "Dělení nulou\nin z(r,s) = 1/(s-s)\nDělení nulou\nin z(r,s) = 1/(s-s)\n", ""},
      // The extension names the format: no PNG under another name, and no
      // frames written beside a device.
      {"a picture under another name", "$R --out x.jpg", 2,
       "vantora-render: --out x.jpg: unknown extension, use .png, .svg, .pdf or .gif\n\n" + Usage, ""},
      {"frames of a device", "$R --frames 3 --out /dev/null", 2,
       "vantora-render: --out /dev/null: unknown extension, use .png, .svg, .pdf or .gif\n\n" + Usage, ""},
      {"version", "$R --version", 0, "",
       std::string("vantora-render ") + VANTORA_VERSION +
           "\nLicence: GPL-3.0-or-later\nThis is free software: you are free to change and redistribute it. "
           "There is NO WARRANTY, to the extent permitted by law.\n"},
  };
  for (const TProcessCase& item : cases) {
    SCOPED_TRACE(item.Name);
    const TProcessRun run = Shell(item.Script);
    EXPECT_EQ(run.ExitCode, item.ExitCode);
    if (item.Err.ends_with(Usage))
      EXPECT_TRUE(run.Err.starts_with(item.Err)) << run.Err;
    else
      EXPECT_EQ(run.Err, item.Err);
    EXPECT_EQ(run.Out, item.Out);
  }
  // Nothing refused wrote a file, not even one named after an option.
  EXPECT_EQ(Files(), std::vector<std::string>{"a.png"});
}

// The SVG and PDF writer brings cairo, which a run writing a PNG file or
// none never loads: the loader lists every library it maps.
TEST_F(RenderProcess, OnlyAVectorFileLoadsCairo) {
  const struct {
    const char* Out;
    bool LoadsCairo;
  } cases[] = {{"", false}, {" --out a.png", false}, {" --out a.svg", true}, {" --out a.pdf", true}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Out);
    const TProcessRun run = Shell(std::string("LD_DEBUG=files $R --segm-r 2 --segm-s 2") + item.Out);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err.find("file=libcairo.so") != std::string::npos, item.LoadsCairo) << run.Err;
  }
}

// oneTBB's pool brings its own libraries, which a run below the grain of
// 2048 grid points never maps, on any number of threads; a larger run on
// two threads starts the pool.
TEST_F(RenderProcess, OnlyARunAtTheGrainStartsThePool) {
  const struct {
    const char* Run;
    bool StartsPool;
  } cases[] = {{" --method sort --segm-r 2 --segm-s 2", false},
               {" --method both --segm-r 40 --segm-s 40 --out a.png", false},
               {" --method layers --segm-r 50 --segm-s 50", true}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Run);
    const TProcessRun run = Shell(std::string("LD_DEBUG=files $R --threads 2") + item.Run);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err.find("file=libirml.so") != std::string::npos, item.StartsPool) << run.Err;
    EXPECT_EQ(run.Err.find("file=libtbbmalloc.so") != std::string::npos, item.StartsPool) << run.Err;
  }
}

// The program finds its writer where it is installed, seen from the
// program: a copy of the program without it still writes PNG files, and
// tells that it cannot write an SVG file, before any work; with the writer
// beside it, as installed, it writes the SVG file.
TEST_F(RenderProcess, AProgramFindsItsWriterWhereItIsInstalled) {
  const fs::path built = VANTORA_RENDER_PROGRAM;
  const fs::path fromProgram = fs::path(VANTORA_VECTOR_WRITER).lexically_relative(built.parent_path());
  const fs::path writer = (Folder / "bin" / fromProgram).lexically_normal();
  fs::create_directories(Folder / "bin");
  fs::copy_file(built, Folder / "bin/vantora-render");
  const std::string run = "bin/vantora-render --segm-r 2 --segm-s 2 --stats --out ";

  EXPECT_EQ(Shell(run + "a.png").ExitCode, 0);
  std::ofstream(Folder / "b.svg") << "the old picture";
  const TProcessRun missing = Shell(run + "b.svg");
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Err.starts_with("vantora-render: cannot load the SVG and PDF writer: " + writer.string() + ": "))
      << missing.Err;
  EXPECT_EQ(missing.Out, "");
  EXPECT_EQ(Contents(Folder / "b.svg"), "the old picture");

  fs::create_directories(writer.parent_path());
  fs::copy_file(VANTORA_VECTOR_WRITER, writer);
  const TProcessRun found = Shell(run + "b.svg");
  EXPECT_EQ(found.ExitCode, 0) << found.Err;
  EXPECT_TRUE(Contents(Folder / "b.svg").starts_with("<?xml")) << Contents(Folder / "b.svg");
}

// A failed write of the picture, whatever the cause, leaves the old file as
// it was and no temporary file beside it.
TEST_F(RenderProcess, AFailedWriteLeavesTheOldPicture) {
  const std::string old = "the old picture";
  struct TCase {
    const char* Name;
    std::string Script;
    std::string Target;
    int Reason;
  };
  const TCase cases[] = {
      {"file size limit", "ulimit -f 4; $R --out old.png", "old.png", EFBIG},
      {"a folder in the way", "mkdir -p folder.png && $R --out folder.png", "folder.png", EISDIR},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    std::ofstream(Folder / "old.png") << old;
    const TProcessRun run = Shell(item.Script);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "vantora-render: cannot write " + item.Target + ": " + Reason(item.Reason));
    EXPECT_EQ(Contents(Folder / "old.png"), old);
    fs::remove(Folder / "folder.png");
    EXPECT_EQ(Files(), std::vector<std::string>{"old.png"});
  }
}

// A real full disk, a 12 KB tmpfs, where the test may mount one (as root).
TEST_F(RenderProcess, AFullDiskLeavesTheOldPicture) {
  const fs::path disk = Folder / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=12k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  std::ofstream(disk / "old.png") << "the old picture";
  const TProcessRun run = Shell("$R --out disk/old.png");
  const std::string kept = Contents(disk / "old.png");
  const auto files = std::distance(fs::directory_iterator(disk), fs::directory_iterator());
  ::umount(disk.c_str());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "vantora-render: cannot write disk/old.png: " + Reason(ENOSPC));
  EXPECT_EQ(kept, "the old picture");
  EXPECT_EQ(files, 1);
}

TEST_F(RenderProcess, ALinkStaysALink) {
  const TProcessRun run = Shell("mkdir pictures && ln -s pictures/real.png link.png && $R --out link.png");
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(fs::is_symlink(Folder / "link.png"));
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile((Folder / "pictures/real.png").string(), image, problem)) << problem;
}

// Two runs writing one path at the same time, twenty times: each time the
// file is one of the two pictures, whole.
TEST_F(RenderProcess, ConcurrentRunsOnOnePathLeaveAWholePicture) {
  // Small grids, so that the rounds go quickly; the files are whole PNGs
  // all the same.
  const std::string one = "$R --segm-r 8 --segm-s 4 --out ";
  const std::string other = "$R --segm-r 8 --segm-s 4 --alfa 60 --out ";
  ASSERT_EQ(Shell(one + "one.png && " + other + "other.png").ExitCode, 0);
  const std::string onePicture = Contents(Folder / "one.png");
  const std::string otherPicture = Contents(Folder / "other.png");
  ASSERT_NE(onePicture, otherPicture);
  for (int round = 0; round < 20; ++round) {
    const TProcessRun run = Shell(one + "both.png & a=$!; " + other + "both.png & b=$!; wait $a && wait $b");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    const std::string written = Contents(Folder / "both.png");
    EXPECT_TRUE(written == onePicture || written == otherPicture) << "round " << round << ": " << written.size() << " bytes";
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"both.png", "one.png", "other.png"}));
}

// Input that would hold a run for hours is refused at once, before
// anything is painted, with the work counted: a grid beyond a limit before
// any run (no JSON line, no run happened), a Layers sweep within its first
// walk; --max-visits lifts the Layers limit. Nothing is written.
TEST_F(RenderProcess, LongSweepsAreRefusedAtOnceAndTheLimitCanBeLifted) {
  struct TCase {
    const char* Name;
    std::string Script;
    int ExitCode;
    std::string Err;
    std::string Walks;  // what the JSON line says of the walks; empty: no line
  };
  const std::string notWritten = "vantora-render: p.png not written\n";
  const TCase cases[] = {
      {"2^31 segments", "$R --method layers --segm-r 2147483647 --out p.png", 1,
       "vantora-render: a Layers run would walk about 4.51e+10 grid points, more than the 1e+10 visits it may "
       "take (--max-visits); use fewer segments\n",
       ""},
      // Sort's store and the mesh's points, before Layers paints for
      // minutes.
      {"a grid beyond Sort's store after Layers", "$R --method both --segm-r 1000 --segm-s 1000 --out p.png", 1,
       "vantora-render: the Sort method would store 1,000,000 cells, more than 200,001; use fewer segments or "
       "--method layers\n",
       ""},
      {"a mesh beyond its points", "$R --segm-r 2000 --segm-s 2000 --method layers --mesh big.stl", 1,
       "vantora-render: the mesh would have 4,004,001 points, more than 1,000,000; use fewer segments\n", ""},
      {"a surface a million r steps deep", "$R --method layers --rz '1000000*r' --segm-r 40 --out p.png", 1,
       "The Layers sweep would take 8452371 slabs over 861 grid points, about 9.18e+10 visits of grid points, more "
       "than the 1e+10 a run may take. Use fewer r segments or a shallower surface.\n" +
           notWritten,
       "\"walks\":1,\"cells_painted\":0,\"slabs\":0,\"repaints\":0,"},
      {"a small budget refuses the default torus", "$R --method layers --max-visits 1e5 --out p.png", 1,
       "The Layers sweep would take 36 slabs over 861 grid points, about 3.91e+05 visits of grid points, more "
       "than the 1e+05 a run may take. Use fewer r segments or a shallower surface.\n" +
           notWritten,
       "\"walks\":1,\"cells_painted\":0,\"slabs\":0,\"repaints\":0,"},
      {"and a larger one lets it run", "$R --method layers --max-visits 4e5", 0, "",
       "\"walks\":37,\"cells_painted\":1719,\"slabs\":36,\"repaints\":36,"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    const TProcessRun run = Shell(item.Script + " --stats");
    EXPECT_EQ(run.ExitCode, item.ExitCode);
    EXPECT_EQ(run.Err, item.Err);
    if (item.Walks.empty())
      EXPECT_EQ(run.Out, "");
    else
      EXPECT_NE(run.Out.find(item.Walks), std::string::npos) << run.Out;
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

// Ctrl+C stops the run at its next repaint: exit code 130, and the old
// picture stays as it was.
TEST_F(RenderProcess, AnInterruptStopsTheRunAndKeepsTheOldPicture) {
  std::ofstream(Folder / "old.png") << "the old picture";
  // A sweep of many slabs that would take minutes; the interrupt comes
  // after a second.
  const TProcessRun run = Shell(
      "$R --method layers --rz '1000*r' --segm-r 100 --segm-s 100 --max-visits 1e13 --out old.png & "
      "sleep 1; kill -INT $!; wait $!");
  EXPECT_EQ(run.ExitCode, 130);
  EXPECT_EQ(run.Err, "vantora-render: interrupted, nothing was written\n");
  EXPECT_EQ(Contents(Folder / "old.png"), "the old picture");
  EXPECT_EQ(Files(), std::vector<std::string>{"old.png"});
}

}  // namespace
