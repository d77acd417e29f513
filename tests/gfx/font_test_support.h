#pragma once
// Faces of the fonts installed with the program's dependencies (DejaVu, Noto CJK), opened through
// the fonts folders as the program opens them, and closed when the test ends.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bmp_font.h"
#include "gfx/font_faces.h"
#include "platform/system.h"

struct test_faces {
    std::vector<FT_Face> faces;

    test_faces() { EXPECT_TRUE(init_freetype()); }
    ~test_faces() {
        for (FT_Face face : faces) FT_Done_Face(face);
    }
    test_faces(const test_faces&) = delete;
    test_faces& operator=(const test_faces&) = delete;

    FT_Face open(const std::string& file_name, int face_index = 0) {
        FT_Face face = open_font_face(fonts_folders(), file_name, face_index);
        EXPECT_NE(face, nullptr) << file_name;
        if (face) faces.push_back(face);
        return face;
    }
    // A font of the given atlas with these faces in priority order.
    template <typename Font = bmp_font>
    void load(Font& font, const std::vector<std::string>& file_names) {
        for (const std::string& name : file_names)
            if (FT_Face face = open(name)) font.faces.push_back(face);
    }
};
