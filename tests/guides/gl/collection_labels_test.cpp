#include <GL/glew.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats/key_groups.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "guides/asterisms.h"
#include "guides/collection_labels.h"
#include "platform/system.h"
#include "support/gl_test_context.h"

namespace {

// The sky guides' records: one collection "Asterisms" with the entry "Ori", straight ahead on the
// sky, its lines drawn 1.5 times as wide, and the selection key "ASTERISMS" naming it through the key
// group "ASTERISM_LABELS" ("UNGROUPED" through a group that does not exist).
void define_asterisms() {
    asterism ori;
    ori.label_key = "Ori";
    ori.label_position = {0, 0, -1};
    ori.line_width = 1.5f;
    asterism unlabelled = ori;
    unlabelled.label_key.clear();
    asterism_map["Asterisms"] = {{"Ori", ori}, {"Unlabelled", unlabelled}};
    asterism_collection_map["ASTERISMS"] = {"Asterisms", "ASTERISM_LABELS", "NameObject", true};
    asterism_collection_map["UNGROUPED"] = {"Asterisms", "NO_SUCH_GROUP", "NameObject", true};
}

constexpr int size = 96;

class CollectionLabelDrawing : public gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        define_asterisms();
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
    void TearDown() override {
        asterism_map.clear();
        asterism_collection_map.clear();
        // The glyph font would put letters on the drawings of the tests that follow.
        release_font_faces();
        glyph_font.textures.clear();
        clear_color_table();
        gl_test::TearDown();
    }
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
TEST_F(CollectionLabelDrawing, CollectionLabelInAMissingColourIsRed) {
    draw_collection_label(context, "Asterisms", "Ori", "NoSuchColour");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const coverage c = read_coverage();
    EXPECT_GT(c.upper, 100);
    EXPECT_LT(c.lower, c.upper / 10);
    EXPECT_EQ(c.green, 0);
}

TEST_F(CollectionLabelDrawing, SelectionLabelsDrawTheEntriesOfTheKeyGroup) {
    set_key_group_items({"ASTERISM_LABELS", "Ori", "Missing", "Unlabelled"});
    draw_selection_labels(context, "ASTERISMS", "NameSpecialObject");  // pale yellow
    clear_key_group("ASTERISM_LABELS");
    const coverage c = read_coverage();
    EXPECT_GT(c.upper, 100);
    EXPECT_GT(c.green, 100);
}

TEST_F(CollectionLabelDrawing, NothingIsDrawnForMissingOrUnlabelledEntries) {
    draw_collection_label(context, "Asterisms", "Unlabelled", "NameObject");
    draw_collection_label(context, "Asterisms", "Missing", "NameObject");
    draw_collection_label(context, "Galaxies", "Ori", "NameObject");
    draw_selection_labels(context, "GALAXIES", "NameObject");
    const coverage c = read_coverage();
    EXPECT_EQ(c.upper + c.lower, 0);
}

// A collection, entry, selection key or key group that does not exist draws neither labels nor
// lines, and throws nothing.
TEST_F(CollectionLabelDrawing, MissingCollectionsDrawNothingAndRaiseNothing) {
    EXPECT_NO_THROW({
        draw_collection_label(context, "Galaxies", "Ori", "NameObject");
        draw_selection_labels(context, "GALAXIES", "NameObject");
        draw_selection_labels(context, "UNGROUPED", "NameObject");
        draw_collection_lines(context, "Galaxies", "Ori", nullptr, 2, "NameObject", false);
        draw_collection_lines(context, "Asterisms", "Missing", nullptr, 2, "NameObject", false);
    });
    const coverage c = read_coverage();
    EXPECT_EQ(c.upper + c.lower, 0);
}

}  // namespace
