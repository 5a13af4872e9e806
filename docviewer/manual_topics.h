// The manual's topics. TARNBEK.DOC carries no marks of its own: each topic is
// found by the line it starts on, so the manual must keep these lines.
#pragma once

#include <array>
#include <string_view>

struct ManualTopic {
  std::string_view Title;  // at most 25 characters
  int StartLine;           // 1-based line of TARNBEK.DOC
};

inline constexpr std::array<ManualTopic, 17> kManualTopics{{
    {"Disclaimer", 24},
    {"Introduction", 51},
    {"Features", 70},
    {"Table Of Contents", 119},
    {"Line Editing Operations", 160},
    {"Main Menu Operations", 177},
    {"Twit Filter", 264},
    {"Message Area Editor", 378},
    {"Import AREAS.BBS File", 472},
    {"Message Areas Listing", 498},
    {"Auto-Post Text File", 544},
    {"Message Deletor", 731},
    {"Echomail Statistics", 777},
    {"Log File", 799},
    {"Notes On v2.00", 817},
    {"Contacting Quenbrook(tm)", 829},
    {"Closing", 855},
}};
