// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SvgReader.h"
#include "ToolRun.h"
#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "graphics/VisiblePart.h"
#include "io/PngFile.h"
#include "io/SvgText.h"
#include "io/VectorFile.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<TXmlElement> Paths(const TXmlDocument& document) {
  std::vector<TXmlElement> paths;
  for (const TXmlElement& element : document.Elements)
    if (element.Name == "path") paths.push_back(element);
  return paths;
}

// The colour a path's `property` (fill or stroke) names as #rrggbb, back in
// bytes; "none" for none.
std::string PaintColour(const TXmlElement& path, const std::string& property) {
  const auto found = path.Attributes.find(property);
  if (found == path.Attributes.end()) return "missing";
  const std::string& value = found->second;
  if (value == "none") return value;
  if (value.size() != 7 || value[0] != '#') return "malformed";
  std::string bytes;
  for (int i = 0; i < 3; ++i) {
    int level = -1;
    const char* first = value.data() + 1 + 2 * i;
    const auto [end, error] = std::from_chars(first, first + 2, level, 16);
    if (error != std::errc() || end != first + 2) return "malformed";
    bytes += (i > 0 ? "," : "") + std::to_string(level);
  }
  return bytes;
}

std::string Bytes(TColour colour) {
  return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," + std::to_string(colour.Blue);
}

// The pages of a PDF file and the MediaBox of its first.
struct TPdfPages {
  int Pages = 0;
  std::string MediaBox;
};

// cairo writes the dictionaries as "/Type /Page" and "/MediaBox [ 0 0 w h ]".
TPdfPages PdfPages(const std::string& bytes) {
  TPdfPages pages;
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    pages.Pages += bytes.compare(at, 12, "/Type /Pages") != 0;
  const std::size_t box = bytes.find("/MediaBox [");
  if (box != std::string::npos) {
    const std::size_t end = bytes.find(']', box);
    pages.MediaBox = bytes.substr(box + 11, end - box - 11);
    pages.MediaBox.erase(0, pages.MediaBox.find_first_not_of(' '));
    pages.MediaBox.erase(pages.MediaBox.find_last_not_of(' ') + 1);
  }
  return pages;
}

TPaintRecord Fixture() {
  TPaintRecord record;
  record.Clear(10, 8, BackgroundColour);
  record.Triangle({1, 1}, {8, 1}, {1, 6}, FrontColour);
  // Of the same colour, so of the same path; given anticlockwise, written
  // clockwise.
  record.Triangle({2.25F, 1.5F}, {1.5F, 5.75F}, {5, 4}, FrontColour);
  record.Line({0, 0}, {9, 7}, EdgeColour);
  // Covered whole by the next triangle: left out.
  record.Triangle({6, 4}, {7, 4}, {6, 5}, BackColour);
  record.Triangle({2, 3}, {7, 7}, {9, 2}, TColour{17, 34, 51});
  // Beyond the page: left out.
  record.Line({-1, 4}, {-3, 0}, EdgeColour);
  // Reaching beyond the edge, where positions are negative.
  record.Line({-1.25F, 6.5F}, {2, 7}, EdgeColour);
  return record;
}

TEST(VectorFile, SvgPathsAreTheVisibleRunsInOrderWithTheirColoursAndPositions) {
  std::string bytes;
  std::string problem;
  ASSERT_EQ(EncodeVectorFile(Fixture(), TVectorFormat::Svg, bytes, problem), TVectorOutcome::Done) << problem;
  const TXmlDocument document = ReadXml(bytes);
  ASSERT_EQ(document.Problem, "") << bytes;
  ASSERT_FALSE(document.Elements.empty());
  EXPECT_EQ(document.Elements[0].Name, "svg");
  EXPECT_EQ(document.Elements[0].Attributes.at("width"), "10px");
  EXPECT_EQ(document.Elements[0].Attributes.at("height"), "8px");

  const auto group = std::find_if(document.Elements.begin(), document.Elements.end(),
                                  [](const TXmlElement& element) { return element.Name == "g"; });
  ASSERT_NE(group, document.Elements.end());
  EXPECT_EQ(group->Attributes.at("stroke-width"), "1");
  EXPECT_EQ(group->Attributes.at("shape-rendering"), "crispEdges");

  const std::vector<TXmlElement> paths = Paths(document);
  struct TExpected {
    const char* Fill;
    const char* Stroke;
    const char* Outline;
  };
  const TExpected expected[] = {
      {"255,188,112", "255,188,112", "M1.5 1.5L8.5 1.5L1.5 6.5ZM2.75 2L5.5 4.5L2 6.25Z"},
      {"none", "0,0,0", "M0.5 0.5L9.5 7.5"},
      {"17,34,51", "17,34,51", "M2.5 3.5L9.5 2.5L7.5 7.5Z"},
      {"none", "0,0,0", "M-0.75 7L2.5 7.5"},
  };
  ASSERT_EQ(paths.size(), std::size(expected)) << bytes;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PaintColour(paths[i], "fill"), expected[i].Fill);
    EXPECT_EQ(PaintColour(paths[i], "stroke"), expected[i].Stroke);
    EXPECT_EQ(paths[i].Attributes.at("d"), expected[i].Outline);
  }
}

// A record whose primitives are all known to be visible is written whole:
// a line under a later one along it stays.
TEST(VectorFile, ARecordOfVisiblePrimitivesIsWrittenWhole) {
  TPaintRecord record;
  record.Clear(10, 8, BackgroundColour);
  record.Line({1, 1}, {8, 1}, EdgeColour);
  record.Line({0, 1}, {9, 1}, EdgeColour);
  for (const bool allVisible : {false, true}) {
    SCOPED_TRACE(allVisible);
    record.AllVisible = allVisible;
    std::string bytes;
    std::string problem;
    ASSERT_EQ(EncodeVectorFile(record, TVectorFormat::Svg, bytes, problem), TVectorOutcome::Done) << problem;
    const std::vector<TXmlElement> paths = Paths(ReadXml(bytes));
    ASSERT_EQ(paths.size(), 1U) << bytes;
    EXPECT_EQ(paths[0].Attributes.at("d"), allVisible ? "M1.5 1.5L8.5 1.5M0.5 1.5L9.5 1.5" : "M0.5 1.5L9.5 1.5");
  }
}

// A run of one colour is one path of at most a thousand subpaths.
TEST(VectorFile, LongRunsOfOneColourAreSplitIntoPathsOfAThousand) {
  TPaintRecord record;
  record.Clear(200, 60, BackgroundColour);
  for (int i = 0; i < 2500; ++i) {
    const auto x = static_cast<float>(i % 100 * 2);
    const auto y = static_cast<float>(i / 100 * 2);
    record.Triangle({x, y}, {x + 1, y}, {x, y + 1}, FrontColour);
  }
  std::string bytes;
  std::string problem;
  ASSERT_EQ(EncodeVectorFile(record, TVectorFormat::Svg, bytes, problem), TVectorOutcome::Done) << problem;
  std::vector<long> subpaths;
  for (const TXmlElement& path : Paths(ReadXml(bytes))) {
    const std::string& outline = path.Attributes.at("d");
    subpaths.push_back(std::count(outline.begin(), outline.end(), 'M'));
  }
  EXPECT_EQ(subpaths, (std::vector<long>{1000, 1000, 500}));
}

TEST(VectorFile, PdfHasOnePageOfThePicturesSize) {
  std::string bytes;
  std::string problem;
  ASSERT_EQ(EncodeVectorFile(Fixture(), TVectorFormat::Pdf, bytes, problem), TVectorOutcome::Done) << problem;
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  const TPdfPages pages = PdfPages(bytes);
  EXPECT_EQ(pages.Pages, 1);
  EXPECT_EQ(pages.MediaBox, "0 0 10 8");
}

TEST(VectorFile, TheFormatComesFromTheExtension) {
  const std::pair<const char*, TVectorFormat> cases[] = {
      {"a.svg", TVectorFormat::Svg}, {"A.SVG", TVectorFormat::Svg}, {"dir.pdf/a.Pdf", TVectorFormat::Pdf},
      {"a.png", TVectorFormat::None}, {"svg", TVectorFormat::None}, {"x.svg/picture", TVectorFormat::None},
  };
  for (const auto& [path, format] : cases) EXPECT_EQ(VectorFormatOf(path), format) << path;
}

// What a run of the tool's options paints, recorded in this process.
struct TRecordedRun {
  TPaintRecord Record;
  TImage Picture;
};

TRecordedRun RecordedRun(const TPanelTexts& panel, bool layers, const char* colour, bool light) {
  TDraw3D view;
  THeadlessHost host;
  view.SetImageSize(PictureSize, PictureSize);
  TPaintRecord record;
  view.Record = &record;
  TRenderer renderer(view, host);
  std::optional<std::string> colouredBy;
  if (colour != nullptr) colouredBy = colour;
  const TRunRequest request =
      PanelRequest(panel, layers ? TRunMethod::Layers : TRunMethod::Sort, colouredBy, light);
  EXPECT_EQ(renderer.Run(request).Outcome.Kind, TOutcomeKind::Completed);
  return {record, view.Image};
}

// The SVG file rendered by rsvg-convert (librsvg), the standard renderer
// here; scripts/install-deps installs it.
TImage Rendered(const std::string& svgFile) {
  const std::string rendered = svgFile + "-rendered.png";
  TImage image;
  std::string problem;
  EXPECT_EQ(std::system(("rsvg-convert -o '" + rendered + "' '" + svgFile + "'").c_str()), 0)
      << "rsvg-convert is missing or failed";
  EXPECT_TRUE(ReadPngFile(rendered, image, problem)) << problem;
  return image;
}

// Each subpath's kind and colour, in order: "fill r,g,b" for a triangle,
// "line r,g,b" for a line.
std::vector<std::string> Subpaths(const std::vector<TXmlElement>& paths) {
  std::vector<std::string> subpaths;
  for (const TXmlElement& path : paths) {
    const std::string kind = PaintColour(path, "fill") == "none" ? "line " : "fill ";
    const std::string& outline = path.Attributes.at("d");
    for (long i = std::count(outline.begin(), outline.end(), 'M'); i > 0; --i)
      subpaths.push_back(kind + PaintColour(path, "stroke"));
  }
  return subpaths;
}

std::vector<std::string> Subpaths(const TPaintRecord& record) {
  std::vector<std::string> subpaths;
  for (const TPaintedPrimitive& primitive : record.Primitives)
    subpaths.push_back((primitive.Kind == TPaintedPrimitive::TKind::Triangle ? "fill " : "line ") +
                       Bytes(primitive.Colour));
  return subpaths;
}

struct TPictureCase {
  const char* Name;
  std::vector<std::string> Arguments;
  bool Layers;
  const char* Colour;
  bool Light;
};

// The mean difference of two pictures over all channels, in levels, and the
// share of the pixels inside facets (a 3 x 3 block of one colour in the
// picture) that differ by more than 8 levels in a channel.
struct TDifference {
  double Mean = 0.0;
  double InteriorOff = 0.0;
};

TDifference Difference(const TImage& raster, const TImage& vector) {
  TDifference difference;
  long interior = 0;
  long off = 0;
  double sum = 0;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      const std::uint8_t* a = raster.ScanLine(y) + 3 * x;
      const std::uint8_t* b = vector.ScanLine(y) + 3 * x;
      int largest = 0;
      for (int c = 0; c < 3; ++c) {
        sum += std::abs(a[c] - b[c]);
        largest = std::max(largest, std::abs(a[c] - b[c]));
      }
      bool uniform = x > 0 && y > 0 && x + 1 < raster.Width() && y + 1 < raster.Height();
      for (int dy = -1; uniform && dy <= 1; ++dy)
        for (int dx = -1; uniform && dx <= 1; ++dx)
          uniform = std::equal(a, a + 3, raster.ScanLine(y + dy) + 3 * (x + dx));
      if (!uniform) continue;
      ++interior;
      off += largest > 8;
    }
  }
  difference.Mean = sum / (3.0 * raster.Width() * raster.Height());
  difference.InteriorOff = interior > 0 ? static_cast<double>(off) / static_cast<double>(interior) : 1.0;
  return difference;
}

TEST(VectorOutput, TheToolWritesWhatTheRunPaintsAndAStandardRendererShowsThePicture) {
  const TPictureCase cases[] = {
      {"sort", {}, false, nullptr, false},
      {"layers", {"--method", "layers"}, true, nullptr, false},
      {"coloured and lit", {"--colour", "2*sin(s)", "--light"}, false, "2*sin(s)", true},
      {"torus", {"--rx", "(4+2*cos(s))*sin(r)", "--ry", "(4+2*cos(s))*cos(r)", "--r1", "0", "--r2", "6.2832", "--s1",
                 "0", "--s2", "6.2832", "--segm-r", "48", "--segm-s", "24", "--alfa", "30", "--beta", "40", "--dist", "30",
                 "--x1", "-7.5", "--x2", "7.5", "--y1", "-7.5", "--y2", "7.5"}, false, nullptr, false},
  };
  for (const TPictureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string stem = TemporaryPath(std::string("vector_") + c.Name).string();
    for (const char* extension : {".svg", ".pdf", ".png"}) {
      std::vector<std::string> arguments = c.Arguments;
      arguments.insert(arguments.end(), {"--out", stem + extension});
      const TToolRun run = RunTool(arguments);
      ASSERT_EQ(run.ExitCode, 0) << run.Err;
    }
    TPanelTexts panel;
    for (std::size_t i = 0; i + 1 < c.Arguments.size(); i += 2)
      for (const TPanelField& field : PanelFields)
        if (c.Arguments[i] == field.Option) FieldText(panel, field.Text) = c.Arguments[i + 1];
    const TRecordedRun run = RecordedRun(panel, c.Layers, c.Colour, c.Light);
    const TPaintRecord& record = run.Record;
    const std::optional<TPaintRecord> visible = VisiblePart(record, {});
    ASSERT_TRUE(visible);
    long triangles = 0;
    for (const TPaintedPrimitive& primitive : visible->Primitives)
      triangles += primitive.Kind == TPaintedPrimitive::TKind::Triangle;

    const std::string svg = FileText(stem + ".svg");
    const TXmlDocument document = ReadXml(svg);
    ASSERT_EQ(document.Problem, "");
    // Subpath by subpath what stays visible of the run, in its order and
    // colours: a triangle filled and outlined in its colour, a line
    // outlined; fewer than the run painted.
    const std::vector<TXmlElement> paths = Paths(document);
    EXPECT_EQ(Subpaths(paths), Subpaths(*visible));
    EXPECT_GT(triangles, 500);
    EXPECT_LT(visible->Primitives.size(), record.Primitives.size() * 9 / 10);
    EXPECT_LT(paths.size(), visible->Primitives.size());

    const TPdfPages pages = PdfPages(FileText(stem + ".pdf"));
    EXPECT_EQ(pages.Pages, 1);
    EXPECT_EQ(pages.MediaBox, "0 0 500 500");

    TImage raster;
    std::string problem;
    ASSERT_TRUE(ReadPngFile(stem + ".png", raster, problem)) << problem;
    // Recording changes no pixel of the run.
    EXPECT_EQ(std::memcmp(raster.Bits(), run.Picture.Bits(),
                          raster.BytesPerLine() * static_cast<std::size_t>(raster.Height())),
              0);
    const TImage vector = Rendered(stem + ".svg");
    ASSERT_EQ(vector.Width(), raster.Width());
    ASSERT_EQ(vector.Height(), raster.Height());
    const TDifference difference = Difference(raster, vector);
    EXPECT_LT(difference.Mean, 7.0);
    EXPECT_LT(difference.InteriorOff, 0.02);

    // What was left out changes the rendered picture no more than by a
    // rare pixel (a tenth of a percent) where the renderer's crisp edges
    // place a border a little off from where the samples see it.
    const std::string whole = stem + "-whole.svg";
    {
      std::ofstream file(whole, std::ios::binary);
      file << *SvgText(record);
    }
    const TDifference leftOut = Difference(Rendered(whole), vector);
    EXPECT_LT(leftOut.Mean, 0.3);
    std::cout << c.Name << ": " << record.Primitives.size() << " primitives painted, " << visible->Primitives.size()
              << " visible in " << paths.size() << " paths; left out, a mean difference of " << leftOut.Mean
              << " levels\n";
    RecordProperty(std::string(c.Name) + "_mean_difference", std::to_string(difference.Mean));
    std::cout << c.Name << ": mean difference " << difference.Mean << " levels, interior pixels off by more than 8: "
              << 100 * difference.InteriorOff << " %\n";
  }
}

// Depth's vector file: the cells cut and ordered for the eye, then reduced
// to what stays visible as the painters' are. Rendered, a closed torus
// looks as Depth's own pixels do, as near as Sort's file comes to Sort's,
// and a surface through itself (a figure-eight Klein bottle) comes as near
// where its folds cross.
TEST(VectorOutput, DepthsFileShowsWhatDepthsPixelsShow) {
  const TPictureCase cases[] = {
      {"depth torus", {"--rx", "(4+2*cos(s))*sin(r)", "--ry", "(4+2*cos(s))*cos(r)", "--r1", "0", "--r2", "6.2832",
                       "--s1", "0", "--s2", "6.2832", "--segm-r", "48", "--segm-s", "24", "--alfa", "30", "--beta",
                       "40", "--dist", "30", "--x1", "-7.5", "--x2", "7.5", "--y1", "-7.5", "--y2", "7.5"},
       false, nullptr, false},
      {"depth klein bottle",
       {"--rx", "(2+cos(s/2)*sin(r)-sin(s/2)*sin(2*r))*cos(s)", "--ry", "(2+cos(s/2)*sin(r)-sin(s/2)*sin(2*r))*sin(s)",
        "--rz", "sin(s/2)*sin(r)+cos(s/2)*sin(2*r)", "--r1", "0", "--r2", "6.28", "--s1", "0", "--s2", "6.28",
        "--segm-r", "40", "--segm-s", "40", "--x1", "-4", "--x2", "4", "--y1", "-4", "--y2", "4"},
       false, "2*sin(s)", true},
  };
  for (const TPictureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string stem = TemporaryPath(std::string("vector_") + c.Name).string();
    for (const char* extension : {".svg", ".pdf", ".png"}) {
      std::vector<std::string> arguments = c.Arguments;
      arguments.insert(arguments.end(), {"--method", "depth", "--out", stem + extension});
      if (c.Colour != nullptr) arguments.insert(arguments.end(), {"--colour", c.Colour});
      if (c.Light) arguments.emplace_back("--light");
      const TToolRun run = RunTool(arguments);
      ASSERT_EQ(run.ExitCode, 0) << run.Err;
    }
    const TXmlDocument document = ReadXml(FileText(stem + ".svg"));
    ASSERT_EQ(document.Problem, "");
    EXPECT_GT(Paths(document).size(), 10u);
    EXPECT_EQ(PdfPages(FileText(stem + ".pdf")).Pages, 1);

    TImage raster;
    std::string problem;
    ASSERT_TRUE(ReadPngFile(stem + ".png", raster, problem)) << problem;
    const TImage vector = Rendered(stem + ".svg");
    ASSERT_EQ(vector.Width(), raster.Width());
    ASSERT_EQ(vector.Height(), raster.Height());
    const TDifference difference = Difference(raster, vector);
    EXPECT_LT(difference.Mean, 7.0);
    EXPECT_LT(difference.InteriorOff, 0.02);
    std::cout << c.Name << ": mean difference " << difference.Mean << " levels, interior pixels off by more than 8: "
              << 100 * difference.InteriorOff << " %\n";
  }
}

// The progress hears shares that grow from 0 to 1, finding what stays
// visible and encoding it both counted; a cancel at any of them, early or
// late, writes nothing and leaves the old file as it was.
TEST(VectorFile, ProgressGrowsToTheEndAndACancelLeavesTheOldFile) {
  TPaintRecord record;
  record.Clear(400, 400, BackgroundColour);
  for (int i = 0; i < 40000; ++i) {
    const auto x = static_cast<float>(i % 200 * 2);
    const auto y = static_cast<float>(i / 200 * 2);
    record.Triangle({x, y}, {x + 1, y}, {x, y + 1}, i % 2 == 0 ? FrontColour : BackColour);
  }
  for (const char* name : {"progress.svg", "progress.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = TemporaryPath(name).string();
    std::vector<double> shares;
    std::string problem;
    ASSERT_EQ(WriteVectorFile(record, path, problem,
                              [&shares](double share) {
                                shares.push_back(share);
                                return true;
                              }),
              TVectorOutcome::Done)
        << problem;
    ASSERT_GE(shares.size(), 4u);
    EXPECT_EQ(shares.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GT(shares.back(), 0.5);
    EXPECT_LE(shares.back(), 1.0);

    for (const double stopAt : {0.0, shares.back()}) {
      SCOPED_TRACE(stopAt);
      {
        std::ofstream old(path, std::ios::binary | std::ios::trunc);
        old << "old";
      }
      EXPECT_EQ(WriteVectorFile(record, path, problem, [stopAt](double share) { return share < stopAt; }),
                TVectorOutcome::Cancelled);
      EXPECT_EQ(FileText(path), "old");
    }
  }
}

TEST(VectorOutput, TurntableFramesKeepTheFormatAndAFailedWriteIsReported) {
  const std::string stem = TemporaryPath("spin").string();
  const TToolRun run = RunTool({"--frames", "2", "--out", stem + ".svg"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  for (const char* frame : {"-0001.svg", "-0002.svg"})
    EXPECT_EQ(ReadXml(FileText(stem + frame)).Problem, "") << frame;

  const std::string nowhere = TemporaryPath("no_such_folder/x.pdf").string();
  const TToolRun failed = RunTool({"--out", nowhere});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_EQ(failed.Err.rfind("vantora-render: cannot write " + nowhere + ": ", 0), 0u) << failed.Err;
}

}  // namespace
