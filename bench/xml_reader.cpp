// The framework's XML reader next to pugixml on the same documents in the
// same run. Goal: the reader's throughput within 2x of pugixml's (parse of
// the whole text into a tree, pugixml with its default options). Two
// shapes: a configuration table (many small elements with attributes) and
// a text-heavy document (long character data, comments, CDATA).

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "Ratios.h"
#include "framework/XMLParser.h"

namespace {

std::string ConfigTable() {
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n";
  for (int i = 0; i < 5000; ++i) {
    doc += "\t<item id=\"" + std::to_string(i) + "\" name=\"unit_" + std::to_string(i) + "\" cost=\"" +
           std::to_string(i * 7 % 1000) + "\" type=\"mecha\">\n\t\t<skill level=\"" + std::to_string(i % 9) +
           "\" />\n\t</item>\n";
  }
  return doc + "</config>\n";
}

std::string TextHeavy() {
  std::string doc = "<book>\n";
  for (int i = 0; i < 800; ++i) {
    doc += "<!-- chapter " + std::to_string(i) + " -->\n<chapter n=\"" + std::to_string(i) + "\"><title>Chapter " +
           std::to_string(i) + "</title><p>";
    for (int k = 0; k < 12; ++k) doc += "The pilots walked the long hangar before the sortie, checking every joint. ";
    doc += "</p><![CDATA[raw <data> " + std::to_string(i) + "]]></chapter>\n";
  }
  return doc + "</book>\n";
}

const std::string& Doc(int which) {
  static const std::string table = ConfigTable();
  static const std::string text = TextHeavy();
  return which == 0 ? table : text;
}

void BM_VexorXMLParser(benchmark::State& state, int which) {
  const std::string& doc = Doc(which);
  Vexor::XMLParser parser;
  for (auto _ : state) {
    auto root = parser.Parse(doc);
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void BM_Pugixml(benchmark::State& state, int which) {
  const std::string& doc = Doc(which);
  for (auto _ : state) {
    pugi::xml_document tree;
    pugi::xml_parse_result ok = tree.load_buffer(doc.data(), doc.size());
    benchmark::DoNotOptimize(ok.status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

BENCHMARK_CAPTURE(BM_Pugixml, table, 0);
BENCHMARK_CAPTURE(BM_Pugixml, text, 1);
BENCHMARK_CAPTURE(BM_VexorXMLParser, table, 0);
BENCHMARK_CAPTURE(BM_VexorXMLParser, text, 1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (const char* shape : {"table", "text"}) {
    ratios.push_back(bench::ThroughputAtLeast(std::string("XML reader / pugixml throughput, ") + shape,
                                              std::string("BM_VexorXMLParser/") + shape,
                                              std::string("BM_Pugixml/") + shape, 0.5));
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
