/*
 * Fills a list_item from the pieces split_key_value returns, leaving `out` untouched when the item
 * is rejected.
 */
#include "guides/list_items.h"

#include "script/text_helpers.h"

bool split_list_item(std::string_view item, list_item& out) {
    const auto pieces = split_key_value(item, ":", " \t\n");
    if (pieces.size() < 2 || pieces[0].empty()) return false;
    out.key = pieces[0];
    out.value = pieces[1];
    for (size_t i = 2; i < pieces.size(); ++i) out.value += ":" + pieces[i];
    return true;
}
