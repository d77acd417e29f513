#pragma once
// The shown name and designation of every star, rebuilt by the star-label switches and stored as
// UI strings under the star's name and designation keys, so every view (and every display machine)
// only looks them up.
#include <string>
#include <vector>

struct kvl_star;
struct kvl_draw_struct;

// Greek letter (index 0..23, -1 none) with "\S" superscript, Flamsteed number in front, then the
// constellation abbreviation and the component character; ints -1 and a blank (or 0) for none.
std::string make_star_designation(int bayer, int superscript, int flamsteed, char component,
                                  const std::string& constellation);
// The two texts of one star by the switches; sets its show_name, has_designation and label_width.
void make_star_label_strings(kvl_star& star, std::string& designation, std::string& name);
// The width of a text in the label font.
float measure_label_text(const std::string& text);
// The stars whose name or designation the planetarium view draws for the list built last (star
// indices, in list order); read under the scene lock.
std::vector<int> planetarium_star_labels(const kvl_draw_struct& draw);
// SetStrings carries at most this many texts.
constexpr size_t STAR_STRINGS_PER_COMMAND = 1000;
void update_star_name_strings();
// Planetarium view: the star names of the visible-star list.
void draw_star_names_planetarium(const kvl_draw_struct& context);
