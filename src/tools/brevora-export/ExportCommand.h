// brevora-export: renders a template to html, text, rss, eml or msg without the window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brevora {

// Exit status: 0 written; 1 failed (reason on err, no output left behind); 2 usage;
// 3 written from a partial load (the load error on err).
int RunExport(const std::vector<std::string>& args, std::ostream& err);

}  // namespace brevora
