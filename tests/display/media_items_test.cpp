#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/seam.h"
#include "display/display_command_handlers.h"
#include "display/media_commands.h"
#include "display/media_items.h"
#include "display/video_player.h"
#include "formats/archive.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "guides/submode_overlays.h"
#include "script/command.h"
#include "script/submodes.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"
#include "support/stderr_pipe.h"
#include "support/unusable_files.h"

namespace {

using calls = std::vector<std::string>;
const std::string MEDIA_DIR = KVL_FIXTURES_DIR "/display/media/";

media_file_info parse(const std::string& name, const std::string& lang, std::string& menu_title) {
    return parse_media_file_info(MEDIA_DIR + name, lang, menu_title);
}

// The display title falls back to the menu title, the last FILE_PATH is this machine's file, the
// type is read in any case and an unknown type leaves it; lines of other languages are left out.
TEST(MediaDescriptions, ReadTitlesPathsAndTypes) {
    std::string menu_title;
    const media_file_info movie = parse("two_paths.med", "en", menu_title);
    EXPECT_EQ(movie.type, MEDIA_MOVIE);
    EXPECT_EQ(menu_title, "Jupiter");
    EXPECT_EQ(movie.title, "Jupiter");
    EXPECT_EQ(movie.file_paths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(movie.file_path, "b");

    menu_title.clear();
    const media_file_info untyped = parse("menu_title_only.med", "en", menu_title);
    EXPECT_EQ(untyped.type, MEDIA_TYPE_NONE);
    EXPECT_EQ(untyped.title, "Saturn rings");
    EXPECT_TRUE(untyped.file_path.empty());
    EXPECT_TRUE(untyped.file_paths.empty());

    menu_title.clear();
    const media_file_info english = parse("popup_by_language.med", "en", menu_title);
    EXPECT_EQ(english.type, MEDIA_POPUP_IMAGE);
    EXPECT_EQ(menu_title, "Ring");
    EXPECT_EQ(english.title, "The ring");
    EXPECT_EQ(english.file_path, "media/ring.png");

    menu_title.clear();
    const media_file_info japanese = parse("popup_by_language.med", "ja", menu_title);
    EXPECT_EQ(menu_title, "環");
    EXPECT_EQ(japanese.title, "環");

    EXPECT_THROW(parse("missing.med", "en", menu_title), std::invalid_argument);
}

TEST(MediaDescriptions, TypeNames) {
    const struct {
        const char* name;
        int type;
    } cases[] = {{"Image", MEDIA_IMAGE},
                 {"IMAGE", MEDIA_IMAGE},
                 {"popupimage", MEDIA_POPUP_IMAGE},
                 {"Movie", MEDIA_MOVIE},
                 {"audio", MEDIA_AUDIO},
                 {"Sound", -1},
                 {"", -1},
                 {"Image ", -1},
                 {"Movies", -1}};
    for (const auto& c : cases) EXPECT_EQ(media_type_from_name(c.name), c.type) << c.name;
}

// One path per display machine: copies of the first, or empty paths for an item without any.
TEST(MediaDescriptions, PaddingToTheDisplayMachines) {
    media_file_info one;
    one.file_paths = {"a"};
    pad_machine_paths(one, 3);
    EXPECT_EQ(one.file_paths, (std::vector<std::string>{"a", "a", "a"}));

    media_file_info two;
    two.file_paths = {"a", "b"};
    pad_machine_paths(two, 3);
    EXPECT_EQ(two.file_paths, (std::vector<std::string>{"a", "b", "a"}));

    media_file_info none;
    pad_machine_paths(none, 3);
    EXPECT_EQ(none.file_paths, (std::vector<std::string>{"", "", ""}));

    media_file_info longer;
    longer.file_paths = {"a", "b", "c", "d"};
    pad_machine_paths(longer, 3);
    EXPECT_EQ(longer.file_paths.size(), 4u);
}

// A received media command: the machine's own index picks its path; an index the list does not hold
// (negative from a bad peer, or too large) takes the first path.
TEST(MediaDescriptions, ReceivedPathsByMachineIndex) {
    const std::vector<std::string> paths = {"a", "b"};
    EXPECT_EQ(media_path_for_index(paths, 0), "a");
    EXPECT_EQ(media_path_for_index(paths, 1), "b");
    EXPECT_EQ(media_path_for_index(paths, -1), "a");
    EXPECT_EQ(media_path_for_index(paths, 4), "a");
    EXPECT_EQ(media_path_for_index({}, 0), "");
}

class MediaItems : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        saved_media_ = directories[DIR_MEDIA];
        set_directory(directories[DIR_MEDIA], MEDIA_DIR);
        saved_servers_ = server_count;
    }
    void TearDown() override {
        directories[DIR_MEDIA] = saved_media_;
        server_count = saved_servers_;
        command_engine_test::TearDown();
    }

  private:
    directory_slot saved_media_;
    int saved_servers_ = 0;
};

// OpenMediaFile shows the item through the media command; a missing description does nothing.
TEST_F(MediaItems, OpenMediaFileShowsTheItem) {
    open_media_file("two_paths.med");
    EXPECT_EQ(take_effects(), calls{"show b"});
    open_media_file("popup_by_language.med");
    EXPECT_EQ(take_effects(), calls{"show media/ring.png"});
    open_media_file("missing.med");
    EXPECT_EQ(take_effects(), calls{});
}

// On a controller the item goes out as a media command with one path per display machine.
TEST_F(MediaItems, ControllerSendsPaddedPaths) {
    const scoped_machine_role controller(machine_role::controller);
    server_count = 3;
    open_media_file("menu_title_only.med");
    take_send_queue();
    take_effects();
    open_media_file("two_paths.med");
    EXPECT_EQ(take_effects(), calls{"show b"});
    const std::vector<uint8_t> bytes = take_send_queue();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 19);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), COMMAND_SHOW_MEDIA_ITEM);
    kvl_archive record;
    record.bytes.assign(bytes.begin() + 4, bytes.end());
    const media_file_info sent = archive_read_media_file_info(record);
    EXPECT_EQ(sent.type, MEDIA_MOVIE);
    EXPECT_EQ(sent.title, "Jupiter");
    EXPECT_EQ(sent.file_paths, (std::vector<std::string>{"a", "b", "a"}));
}

// An image item becomes the shown image in the image sub-mode; an item of no known type does
// nothing; an image path from the controller that leaves the directory is not shown.
TEST_F(MediaItems, ShowingImages) {
    media_file_info image;
    image.type = MEDIA_POPUP_IMAGE;
    image.title = "Ring";
    image.file_path = MEDIA_DIR + "ring.png";
    show_media_item(image);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_IMAGE);
    EXPECT_EQ(overlay_media.type, MEDIA_POPUP_IMAGE);
    EXPECT_EQ(overlay_media.title, "Ring");
    EXPECT_EQ(overlay_media.image.path, MEDIA_DIR + "ring.png");

    mode_array[MODE_SUBMODE] = 0;
    media_file_info none;
    none.type = MEDIA_TYPE_NONE;
    show_media_item(none);
    EXPECT_EQ(get_mode(MODE_SUBMODE), 0);

    const scoped_machine_role display(machine_role::display_machine);
    image.file_path = "../../etc/passwd";
    image.title = "Outside";
    show_media_item(image);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_IMAGE);
    EXPECT_EQ(overlay_media.title, "Outside");
    EXPECT_EQ(overlay_media.image.path, "");
}

// The player's decoder, the outside boundary: it records what it is asked and opens as told; a
// ".wav" file holds sound only.
struct fake_decoder : kvl_video {
    static inline calls seen;
    static inline calls closed;
    static inline bool opens = true;
    std::string path;
    explicit fake_decoder(std::string file) : path(std::move(file)) {}
    ~fake_decoder() override { closed.push_back(path); }
    bool run() override { return true; }
    bool pause() override { return true; }
    bool seek(int64_t position) override {
        seen.push_back("seek " + std::to_string(position));
        return true;
    }
    int64_t position() override { return 0; }
    int64_t stop_position() override { return 20'000'000; }
    bool native_size(int& width, int& height) override {
        const bool sound_only = path.ends_with(".wav");
        width = sound_only ? 0 : 320;
        height = sound_only ? 0 : 240;
        return !sound_only;
    }
    bool take_picture(video_picture&) override { return false; }
    bool get_event(int&) override { return false; }

    static std::unique_ptr<kvl_video> open(const std::string& path, window_handle, bool notify,
                                           std::string& error) {
        seen.push_back("open " + path + (notify ? " notify" : ""));
        error = "not a movie";
        return opens ? std::make_unique<fake_decoder>(path) : nullptr;
    }
};

class MediaCommands : public MediaItems {
  protected:
    void SetUp() override {
        MediaItems::SetUp();
        register_display_command_handlers();
        video_player_calls.open_file = fake_decoder::open;
        fake_decoder::seen.clear();
        fake_decoder::closed.clear();
        fake_decoder::opens = true;
    }
    void TearDown() override {
        video_release();
        clear_video_playing();
        MediaItems::TearDown();
    }
    seam_guard<video_player_services> player{video_player_calls};
};

// A movie or a sound opens in the player (a machine that is operated asks for its notifications)
// and enters the video sub-mode; the seek reaches the player. A file that does not open is named and
// leaves the sub-mode as it was.
TEST_F(MediaCommands, MoviesAndSoundsOpenTheVideoSubMode) {
    video_fade_level = 1;
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_MOVIE, "film", "b.mp4", {}});
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_VIDEO);
    EXPECT_EQ(video_fade_level, 0);
    EXPECT_TRUE(video_exists());
    exec_command(COMMAND_VIDEO_SEEK, int64_t(1234567));
    EXPECT_EQ(fake_decoder::seen, (calls{"open b.mp4 notify", "seek 1234567"}));

    // Another file opened over it replaces it: one leave returns to what was under both.
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_MOVIE, "film", "d.mp4", {}});
    leave_sub_mode();
    EXPECT_EQ(get_mode(MODE_SUBMODE), 0);
    video_release();  // as leaving does in the program

    const scoped_machine_role display(machine_role::display_machine);
    fake_decoder::seen.clear();
    fake_decoder::opens = false;
    video_fade_level = 1;
    stderr_pipe err;
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_AUDIO, "song", "c.mp3", {}});
    EXPECT_EQ(get_mode(MODE_SUBMODE), 0);
    EXPECT_EQ(video_fade_level, 1);
    EXPECT_FALSE(video_exists());
    exec_command(COMMAND_VIDEO_SEEK, int64_t(5));
    EXPECT_EQ(fake_decoder::seen, calls{"open c.mp3"}) << "no player, no seek";
    EXPECT_TRUE(err.wait_for("The controller's media command (\"song\"): the sound file \"c.mp3\" does not "
                             "open (not a movie); the view stays as it was\n",
                             std::chrono::seconds(10)))
        << err.text();
}

// Every item that shows nothing is named with the command that asked for it, and what was shown
// stays: here a movie that plays, with the image sub-mode's last picture kept beneath it.
TEST_F(MediaCommands, AnItemThatShowsNothingIsNamedAndLeavesWhatWasShown) {
    const scratch_directory scratch("kvl_media_failures");
    std::filesystem::create_directories("media");
    const auto write = [](const std::string& name, const std::string& text) { std::ofstream(name) << text; };
    write("media/untyped.med", "MENU_TITLE: Nothing\nFILE_PATH: media/clip.mp4\n");
    write("media/tone.med", "MEDIA_TYPE: Movie\nFILE_PATH: media/tone.wav\n");
    write("media/damaged.med", "MEDIA_TYPE: Image\nFILE_PATH: media/damaged.png\n");
    write("media/missing.med", "MEDIA_TYPE: Image\nFILE_PATH: media/missing.png\n");
    write("media/gone.med", "MEDIA_TYPE: Movie\nFILE_PATH: media/gone.mp4\n");
    // A picture broken off after its header.
    write("media/damaged.png",
          std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x02", 26));
    set_directory(directories[DIR_MEDIA], "media/");

    enum class asked { open_media_file, media_list, controller };
    const struct {
        asked by;
        const char* name;  // the description, or the file of the item shown
        media_file_info item;
        bool opens;
        const char* line;
    } cases[] = {
        {asked::open_media_file,
         "untyped.med",
         {},
         true,
         "OpenMediaFile(untyped.med): the media description has no MEDIA_TYPE of Image, PopupImage, Movie "
         "or Audio; the view stays as it was\n"},
        {asked::open_media_file,
         "tone.med",
         {},
         true,
         "OpenMediaFile(tone.med): the movie \"media/tone.wav\" does not open (it holds no picture; a sound "
         "file is described as Audio); the view stays as it was\n"},
        {asked::open_media_file,
         "damaged.med",
         {},
         true,
         "OpenMediaFile(damaged.med): the picture \"media/damaged.png\" cannot be read ("},
        {asked::open_media_file,
         "missing.med",
         {},
         true,
         "OpenMediaFile(missing.med): the picture \"media/missing.png\" cannot be read (No such file or "
         "directory); "
         "the view stays as it was\n"},
        {asked::open_media_file,
         "gone.med",
         {},
         false,
         "OpenMediaFile(gone.med): the movie \"media/gone.mp4\" does not open (not a movie); the view stays "
         "as it was\n"},
        {asked::media_list,
         "",
         {MEDIA_MOVIE, "Jupiter", "media/gone.mp4", {}},
         false,
         "Media list item 4 (\"Jupiter\"): the movie \"media/gone.mp4\" does not open (not a movie); the "
         "view "
         "stays as it was\n"},
        {asked::media_list,
         "",
         {MEDIA_POPUP_IMAGE, "Ring", "media/damaged.png", {}},
         true,
         "Media list item 4 (\"Ring\"): the picture \"media/damaged.png\" cannot be read ("},
        {asked::controller,
         "",
         {MEDIA_IMAGE, "Ring", "media/damaged.png", {}},
         true,
         "The controller's media command (\"Ring\"): the picture \"media/damaged.png\" cannot be read ("},
        {asked::controller,
         "",
         {MEDIA_MOVIE, "Tone", "media/tone.wav", {}},
         true,
         "The controller's media command (\"Tone\"): the movie \"media/tone.wav\" does not open (it holds no "
         "picture; a sound file is described as Audio); the view stays as it was\n"},
    };
    for (const auto& c : cases) {
        const std::string label = c.name + c.item.file_path;
        media_file_info kept;
        kept.type = MEDIA_IMAGE;
        kept.file_path = "media/kept.png";
        set_overlay_media(kept);
        mode_array[MODE_SUBMODE] = 0;
        fake_decoder::opens = true;
        exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_MOVIE, "film", "playing.mp4", {}});
        video_play();
        ASSERT_EQ(get_mode(MODE_SUBMODE), SUBMODE_VIDEO);
        run_animations_to_their_end();
        const float fade = screen_fade_level;
        fake_decoder::closed.clear();
        fake_decoder::opens = c.opens;

        stderr_pipe err;
        switch (c.by) {
        case asked::open_media_file:
            exec_command(COMMAND_OPEN_MEDIA_FILE, std::string(c.name));
            break;
        case asked::media_list:
            show_media_list_item(4, c.item);
            break;
        case asked::controller: {
            const scoped_machine_role display(machine_role::display_machine);
            exec_command(COMMAND_SHOW_MEDIA_ITEM, c.item);
            break;
        }
        }
        run_animations_to_their_end();
        EXPECT_TRUE(err.wait_for(c.line, std::chrono::seconds(10))) << label << "\n" << err.text();
        EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_VIDEO) << label;
        EXPECT_EQ(current_video_state(), VIDEO_RUNNING) << label;
        EXPECT_TRUE(video_playing()) << label;
        EXPECT_EQ(std::count(fake_decoder::closed.begin(), fake_decoder::closed.end(), "playing.mp4"), 0)
            << label;
        EXPECT_EQ(screen_fade_level, fade) << label;
        EXPECT_EQ(overlay_media.image.path, "media/kept.png") << label;
        video_release();
    }
}

// A picture's or a movie's FILE_PATH that leads to a FIFO, a device, a folder, a file too large for
// a picture or one that cannot be read is named at once with what it is, and what was shown stays:
// nothing waits for a writer or reads without end. The movie goes to the player bound in the
// program, whose decoder would wait on a FIFO; a good file gets to the picture reader and the decoder.
TEST_F(MediaCommands, AFilePathThatIsNoRegularFileWithinItsLimitIsNamedAtOnce) {
    const scratch_directory scratch("kvl_media_file_paths");
    std::filesystem::create_directories("media");
    video_player_calls.open_file = open_regular_video_file;
    const struct {
        int type;
        file_kind kind;
        const char* extension;
        std::string lead, end;
    } kinds[] = {
        {MEDIA_IMAGE, PICTURE_FILE, ".png", "The picture \"", "\" cannot be read ("},
        {MEDIA_MOVIE, MEDIA_FILE, ".mp4", "The movie \"", "\" does not open ("},
        {MEDIA_AUDIO, MEDIA_FILE, ".wav", "The sound file \"", "\" does not open ("},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.extension);
        const std::vector<unusable_file> files =
            make_unusable_files("media", std::to_string(k.type) + "_", k.extension, k.kind);
        for (const unusable_file& file : files) {
            SCOPED_TRACE(file.name);
            mode_array[MODE_SUBMODE] = 0;
            const std::string path = "media/" + file.name;
            stderr_pipe err;
            const bool at_once = done_without_waiting(
                [&] {
                    const reading_as_nobody nobody(file.unreadable);
                    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{k.type, "item", path, {}});
                },
                path);
            EXPECT_TRUE(at_once) << "the item waited";
            EXPECT_TRUE(err.wait_for(k.lead + path + k.end + file.why + "); the view stays as it was\n",
                                     std::chrono::seconds(10)))
                << err.text();
            EXPECT_EQ(get_mode(MODE_SUBMODE), 0);
            EXPECT_FALSE(video_exists());
        }
    }
    // An empty file is a regular one: the picture reader and the decoder get it, and name its fault.
    std::ofstream("media/empty.png").close();
    std::ofstream("media/empty.mp4").close();
    stderr_pipe err;
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_IMAGE, "item", "media/empty.png", {}});
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_MOVIE, "item", "media/empty.mp4", {}});
    EXPECT_TRUE(err.wait_for("The movie \"media/empty.mp4\" does not open (", std::chrono::seconds(10)))
        << err.text();
    EXPECT_NE(err.text().find("The picture \"media/empty.png\" cannot be read ("), std::string::npos)
        << err.text();
    EXPECT_EQ(err.text().find(", not a "), std::string::npos) << err.text();
}

// A movie that OpenMediaFile asks for fades the view out behind it, to fade back in when it is
// left; one that does not open is named with the command and leaves the view as it was.
TEST_F(MediaCommands, OpenMediaFileFadesTheViewOnlyBehindAMovieThatOpens) {
    const struct {
        bool opens;
        int submode;
        float fade;
    } cases[] = {{false, 0, 1}, {true, SUBMODE_VIDEO, 0}};
    for (const auto& c : cases) {
        mode_array[MODE_SUBMODE] = 0;
        screen_fade_level = 1;
        fake_decoder::opens = c.opens;
        stderr_pipe err;
        exec_command(COMMAND_OPEN_MEDIA_FILE, std::string("two_paths.med"));
        run_animations_to_their_end();
        EXPECT_EQ(get_mode(MODE_SUBMODE), c.submode) << c.opens;
        EXPECT_EQ(screen_fade_level, c.fade) << c.opens;
        const bool named = err.wait_for(
            "OpenMediaFile(two_paths.med): the movie \"b\" does not open (not a movie); the view stays as it "
            "was\n",
            std::chrono::seconds(c.opens ? 0 : 10));
        EXPECT_EQ(named, !c.opens) << err.text();
        video_release();
    }
}

// OpenMediaFile reads only descriptions inside the media directory.
TEST_F(MediaCommands, OpenMediaFileStaysInsideItsDirectory) {
    for (const char* bad : {"../media/two_paths.med", "/etc/passwd", ""}) {
        exec_command(COMMAND_OPEN_MEDIA_FILE, std::string(bad));
        EXPECT_EQ(get_mode(MODE_SUBMODE), 0) << bad;
    }
    EXPECT_EQ(fake_decoder::seen, calls{});
    exec_command(COMMAND_OPEN_MEDIA_FILE, std::string("two_paths.med"));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_VIDEO);
    EXPECT_EQ(fake_decoder::seen, calls{"open b notify"});
}

}  // namespace
