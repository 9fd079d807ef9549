// fontgen: turns Debian's font data into the stroked fonts compiled into the program.
//
//   fontgen HERSHEY_DIR BOLD_TTF OUTPUT.cpp
//
// The Hershey fonts (.jhf, one glyph a line for the characters 32 to 127) are single-stroke
// faces and become the fonts as they are. The bold face must have letters with an inside that
// FloodFill can fill, so its glyphs are the contours of an outline font, read with FreeType and
// flattened into closed strokes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int FirstGlyph = 32;
constexpr int LastGlyph = 126;
constexpr short PenUp = SHRT_MIN;

struct Point {
  int x;
  int y;
};

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<Point> points;  // x == PenUp lifts the pen
};

struct Font {
  std::vector<Glyph> glyphs;  // FirstGlyph to LastGlyph
  int capHeight = 0;
  int descent = 0;
};

// Which font each image is, and how tall its capitals are at the natural size (size 4), chosen
// so that every text of the game fits where its screen places it.
struct FontChoice {
  const char* variable;
  const char* name;
  const char* file;  // a Hershey file, or empty for the outline face
  int naturalCapPixels;
};

const FontChoice Choices[] = {
    {"GothicFontImage", "GOTH", "gothiceng.jhf", 18},
    {"SansSerifFontImage", "SANS", "rowmand.jhf", 16},
    {"SmallFontImage", "LITT", "rowmans.jhf", 7},
    {"TriplexFontImage", "TRIP", "rowmant.jhf", 16},
    {"BoldFontImage", "BOLD", "", 30},
    {"ScriFontImage", "SCRI", "scripts.jhf", 14},
    {"LcomFontImage", "LCOM", "timesr.jhf", 21},
    {"TscrFontImage", "TSCR", "scriptc.jhf", 24},
};

[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

// The bottom and top of the capital H: the baseline and the cap height of the font.
void MeasureCaps(Font& font) {
  const Glyph& h = font.glyphs['H' - FirstGlyph];
  int low = INT_MAX;
  int high = INT_MIN;
  for (const Point& p : h.points) {
    if (p.x == PenUp) continue;
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  if (low != 0) Fail("the capital H does not stand on the baseline");
  font.capHeight = high;
  for (const char c : std::string("gjpqy")) {
    for (const Point& p : font.glyphs[c - FirstGlyph].points) {
      if (p.x != PenUp) font.descent = std::max(font.descent, -p.y);
    }
  }
}

// A .jhf line: columns 0-4 the glyph number, 5-7 the number of coordinate pairs, then the pairs
// as letters offset from 'R': first the left and right edges, then points, " R" lifting the pen.
// The y axis points down; the baseline is where the capital H stands.
Font ReadHershey(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  if (lines.size() < LastGlyph - FirstGlyph + 1) Fail(path + ": too few glyphs");

  Font font;
  std::vector<Glyph> raw;
  for (int c = FirstGlyph; c <= LastGlyph; ++c) {
    const std::string& line = lines[c - FirstGlyph];
    if (line.size() < 10) Fail(path + ": a glyph line is too short");
    const int pairs = std::stoi(line.substr(5, 3));
    const std::string data = line.substr(8);
    if (static_cast<int>(data.size()) != 2 * pairs) Fail(path + ": a glyph's length is wrong");
    Glyph glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    for (int i = 2; i < static_cast<int>(data.size()); i += 2) {
      if (data[i] == ' ' && data[i + 1] == 'R') {
        glyph.points.push_back({PenUp, 0});
      } else {
        glyph.points.push_back({data[i] - 'R', data[i + 1] - 'R'});
      }
    }
    raw.push_back(glyph);
  }
  int baseline = INT_MIN;
  for (const Point& p : raw['H' - FirstGlyph].points) {
    if (p.x != PenUp) baseline = std::max(baseline, p.y);
  }
  for (Glyph& glyph : raw) {
    for (Point& p : glyph.points) {
      if (p.x != PenUp) p.y = baseline - p.y;
    }
  }
  font.glyphs = raw;
  MeasureCaps(font);
  return font;
}

// Collects a glyph's contours from FreeType, flattening the curves into short lines.
struct OutlineWriter {
  std::vector<Point>* points;
  Point start{0, 0};
  Point at{0, 0};
  bool open = false;

  void Close() {
    if (open && (at.x != start.x || at.y != start.y)) points->push_back(start);
    open = false;
  }
  void Add(Point p) {
    points->push_back(p);
    at = p;
  }
};

Point Round(double x, double y) {
  return Point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Enough pieces that none is longer than about 1/20 em, the size of a pixel at the largest size.
int PiecesFor(double length) {
  return std::clamp(static_cast<int>(std::ceil(length / 96)), 1, 24);
}

int MoveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  w->Close();
  if (!w->points->empty()) w->points->push_back({PenUp, 0});
  w->start = Point{static_cast<int>(to->x), static_cast<int>(to->y)};
  w->Add(w->start);
  w->open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  static_cast<OutlineWriter*>(user)->Add(Point{static_cast<int>(to->x), static_cast<int>(to->y)});
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  const double x0 = w->at.x, y0 = w->at.y;
  const double x1 = control->x, y1 = control->y;
  const double x2 = to->x, y2 = to->y;
  const int n = PiecesFor(std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1));
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    w->Add(Round(a * x0 + b * x1 + c * x2, a * y0 + b * y1 + c * y2));
  }
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  const double x0 = w->at.x, y0 = w->at.y;
  const int n =
      PiecesFor(std::hypot(c1->x - x0, c1->y - y0) + std::hypot(c2->x - c1->x, c2->y - c1->y) +
                std::hypot(to->x - c2->x, to->y - c2->y));
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t,
                 c = 3 * (1 - t) * t * t, d = t * t * t;
    w->Add(Round(a * x0 + b * c1->x + c * c2->x + d * to->x,
                 a * y0 + b * c1->y + c * c2->y + d * to->y));
  }
  return 0;
}

// The outline face: contours in font units, unhinted, each closed back to its start.
Font ReadOutlines(const std::string& path) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Fail("FreeType does not start");
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Fail("cannot read " + path);
  Font font;
  const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  for (int c = FirstGlyph; c <= LastGlyph; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0) {
      Fail(path + ": no glyph for character " + std::to_string(c));
    }
    Glyph glyph;
    glyph.left = 0;
    glyph.right = static_cast<int>(face->glyph->metrics.horiAdvance);
    OutlineWriter writer{&glyph.points};
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &writer);
      writer.Close();
    }
    font.glyphs.push_back(glyph);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  MeasureCaps(font);
  return font;
}

void Write(std::ostream& out, const FontChoice& choice, const Font& font, bool outlines) {
  const std::string points = std::string(choice.variable) + "Points";
  out << "const StrokePoint " << points << "[] = {";
  std::uint32_t count = 0;
  std::ostringstream glyphs;
  for (const Glyph& glyph : font.glyphs) {
    glyphs << "  {" << glyph.left << ", " << glyph.right << ", " << count << ", "
           << glyph.points.size() << "},\n";
    for (const Point& p : glyph.points) {
      if (count % 8 == 0) out << "\n ";
      if (p.x < SHRT_MIN || p.x > SHRT_MAX || p.y < SHRT_MIN || p.y > SHRT_MAX) {
        Fail(std::string(choice.name) + ": a point does not fit 16 bits");
      }
      if (p.x == PenUp) {
        out << " {PenUp, 0},";
      } else {
        out << " {" << p.x << ", " << p.y << "},";
      }
      ++count;
    }
  }
  out << "\n};\n\n}  // namespace\n\n";
  out << "extern const StrokeFontImage " << choice.variable << ";\n";
  out << "const StrokeFontImage " << choice.variable << " = {\n";
  out << "  {'V', 'K', 'S', 'F'}, \"" << choice.name << "\", " << choice.naturalCapPixels << ", "
      << font.capHeight << ", " << font.descent << ", " << (outlines ? "true" : "false") << ",\n";
  out << "  {\n" << glyphs.str() << "  },\n";
  out << "  " << points << ", " << count << "};\n\nnamespace {\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fontgen HERSHEY_DIR BOLD_TTF OUTPUT.cpp\n";
    return 2;
  }
  try {
    std::ostringstream out;
    out << "// Made at build time by fontgen from the Hershey fonts and DejaVu Sans Bold.\n"
        << "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at\n"
        << "// the U. S. National Bureau of Standards. The format of the Font data in this\n"
        << "// distribution was originally created by James Hurt, Cognition, Inc.\n"
        << "#include \"platform/stroke_font.h\"\n\nnamespace {\n\n";
    for (const FontChoice& choice : Choices) {
      const bool outlines = choice.file[0] == '\0';
      const Font font =
          outlines ? ReadOutlines(argv[2]) : ReadHershey(std::string(argv[1]) + "/" + choice.file);
      Write(out, choice, font, outlines);
    }
    out << "}  // namespace\n";
    std::ofstream file(argv[3]);
    file << out.str();
    if (!file) Fail(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "fontgen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
