#include <GL/glew.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/key_groups.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gfx_services.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "platform/system.h"
#include "support/gl_test_context.h"

namespace {

// The sky guides as the label drawers see them: one collection "Asterisms" with the entry "Ori",
// straight ahead on the sky, its lines drawn 1.5 times as wide, and the selection key "ASTERISMS"
// naming it through the key group "ASTERISM_LABELS" ("UNGROUPED" through a group that does not exist).
bool find_asterism_label(const std::string& collection, const std::string& entry, asterism_label& label) {
    if (collection != "Asterisms" || (entry != "Ori" && entry != "Unlabelled")) return false;
    label = {};
    label.key = entry == "Ori" ? "Ori" : "";
    label.position = {0, 0, -1};
    label.line_width_factor = 1.5f;
    return true;
}

bool find_asterism_collection(const std::string& selection_key, std::string& collection,
                              std::string& key_group) {
    if (selection_key != "ASTERISMS" && selection_key != "UNGROUPED") return false;
    collection = "Asterisms";
    key_group = selection_key == "ASTERISMS" ? "ASTERISM_LABELS" : "NO_SUCH_GROUP";
    return true;
}

// The asterism lines handed to the sky guides, as "collection/entry", and the last width.
struct drawn_lines {
    std::vector<std::string> entries;
    float width = 0;
};
drawn_lines lines_drawn;

void record_lines(const kvl_draw_struct&, const std::string& collection, const std::string& entry,
                  const void*, float line_width, const RGBAf&, bool) {
    lines_drawn.entries.push_back(collection + "/" + entry);
    lines_drawn.width = line_width;
}

constexpr int size = 96;

class LabelDrawing : public gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        gfx_calls.find_asterism_label = find_asterism_label;
        gfx_calls.find_asterism_collection = find_asterism_collection;
        gfx_calls.draw_asterism_lines = record_lines;
        lines_drawn = {};
        glyph_font.textures.clear();
        clear_color_table();
        set_color_by_key("NameSpecialObject", "#FFFFDD");
        set_font_bitmap_size(1024, 64);
        ASSERT_TRUE(init_freetype());
        ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 10);  // 90 degrees across, looking down -z
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        context.label_size = 40;  // text about half the view high
    }
    seam_guard<gfx_services> guides_{gfx_calls};
    kvl_draw_struct context;  // planetarium view, camera at the origin looking down -z

    // Lit pixels (red channel) in the upper and the lower half, and whether any is green.
    struct coverage {
        int upper = 0, lower = 0, green = 0;
    };
    static coverage read_coverage() {
        const image im = read_rgba(0, 0, size, size);
        coverage c;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const unsigned char* p = im.data + (y * size + x) * 4;
                if (p[0] > 96) (y >= size / 2 ? c.upper : c.lower) += 1;
                c.green += p[1] > 96;
            }
        return c;
    }
};

// A collection label whose colour key is missing is drawn in red, centred on its direction and
// standing on it.
TEST_F(LabelDrawing, CollectionLabelInAMissingColourIsRed) {
    draw_collection_label(context, "Asterisms", "Ori", "NoSuchColour");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const coverage c = read_coverage();
    EXPECT_GT(c.upper, 100);
    EXPECT_LT(c.lower, c.upper / 10);
    EXPECT_EQ(c.green, 0);
}

TEST_F(LabelDrawing, SelectionLabelsDrawTheEntriesOfTheKeyGroup) {
    set_key_group_items({"ASTERISM_LABELS", "Ori", "Missing", "Unlabelled"});
    draw_selection_labels(context, "ASTERISMS", "NameSpecialObject");  // pale yellow
    clear_key_group("ASTERISM_LABELS");
    const coverage c = read_coverage();
    EXPECT_GT(c.upper, 100);
    EXPECT_GT(c.green, 100);
}

TEST_F(LabelDrawing, NothingIsDrawnForMissingOrUnlabelledEntries) {
    draw_collection_label(context, "Asterisms", "Unlabelled", "NameObject");
    draw_collection_label(context, "Asterisms", "Missing", "NameObject");
    draw_collection_label(context, "Galaxies", "Ori", "NameObject");
    draw_selection_labels(context, "GALAXIES", "NameObject");
    const coverage c = read_coverage();
    EXPECT_EQ(c.upper + c.lower, 0);
}

// A collection, entry, selection key or key group that does not exist draws neither labels nor
// lines, and throws nothing.
TEST_F(LabelDrawing, MissingCollectionsDrawNothingAndRaiseNothing) {
    EXPECT_NO_THROW({
        draw_collection_label(context, "Galaxies", "Ori", "NameObject");
        draw_selection_labels(context, "GALAXIES", "NameObject");
        draw_selection_labels(context, "UNGROUPED", "NameObject");
        draw_collection_lines(context, "Galaxies", "Ori", nullptr, 2, "NameObject", false);
        draw_collection_lines(context, "Asterisms", "Missing", nullptr, 2, "NameObject", false);
    });
    const coverage c = read_coverage();
    EXPECT_EQ(c.upper + c.lower, 0);
    EXPECT_EQ(lines_drawn.entries, std::vector<std::string>{});
    // An entry that exists has its lines handed on, at its own width.
    draw_collection_lines(context, "Asterisms", "Ori", nullptr, 2, "NameObject", false);
    EXPECT_EQ(lines_drawn.entries, std::vector<std::string>{"Asterisms/Ori"});
    EXPECT_FLOAT_EQ(lines_drawn.width, 3);
}

}  // namespace
