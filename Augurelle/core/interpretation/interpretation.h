// The interpretation texts of the chart window, assembled from the content
// tables: the sign portrait and the bodies in their signs ("THEME"), the
// bodies in their houses and the aspects ("Suite : Planètes et Maisons ,
// Aspects"), the four pages of the guide and the two symbolism texts.
// Every text uses CR LF line breaks, as the window's text boxes hold them.
#pragma once

#include "astro/chart.h"

#include <string>
#include <string_view>

namespace augurelle {

// "Dans le Taureau" ... by sign name, " Dans la Maison I" ... by numeral;
// empty for a name that is neither.
std::string_view SignHeading(std::string_view sign);
std::string_view HouseHeading(std::string_view numeral);

// The "THEME" text: the portrait of the chart's Sun sign (the study's own,
// also after a sky of the day), then the Sun, the ascendant and each body
// in the sign it has in this chart. A Sun sign without a portrait keeps
// `previous`, the text the box held, in its place.
std::string ThemeText(const ChartState &chart, std::string_view previous = {});

// The bodies in their houses, then every aspect between the twelve points
// with the passages of the pairs of bodies.
std::string HousesAndAspectsText(const ChartState &chart);

// The guide: the first page (five examples), the further examples, the
// essay of synthesis and the notes on fortune, success and love.
std::string GuidePage();
std::string MoreExamplesPage();
std::string SynthesisEssay();
std::string FortuneNotes();

// The symbolism window's texts.
std::string PlanetsSymbolismText();
std::string HousesMeaningText();

} // namespace augurelle
