#pragma once

#include <string>
#include <string_view>

namespace orvane::places {

// The name with the letters of Latin Extended-A and the Romanian comma letters replaced by their
// plain Latin letters ("Łódź" → "Lodz"); Latin-1 letters are kept, as place-text normalising
// already knows them. The gazetteer indexes this form beside the name, since normalising drops
// every letter it has no plain form for.
std::string FoldLatinExtended(std::string_view utf8);

}  // namespace orvane::places
