// The guided title tells the player, once, that sound could not start.

#include "screens/guided_title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_audio.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace {

// Strips spaces from both ends so a row padded to the screen width compares to plain text; an
// all-blank row becomes empty, since find_last_not_of gives npos and npos + 1 wraps to 0.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

TEST(GuidedTitle, SaysOnceThatSoundCouldNotStart) {
    // Both runs read the same row, so the notice must appear when opening fails and the row must
    // stay blank when sound works.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "no sound device" : "sound on");
        test_support::TempDir dir;  // the failure is logged in errorlog.txt
        test_support::ScreenFixture f;
        f.bind(bm::SELECT, 13);
        test_support::RecordingAudio audio;
        if (fails) audio.open_error = "no card";
        bm::SoundSystem sound{audio};
        // Sound is started before the title opens, so the failure is already known on the title's
        // first frame.
        sound.init_sound();
        bm::SoundRequests sounds{sound, f.random};
        bm::ScreenContext context{f.screen, f.interface, sound, sounds, f.platform};
        int plays = 0;
        bm::TitleChoices choices;
        choices.play = [&] { ++plays; };
        bm::open_guided_title_screen(context, f.display, 0, choices, nullptr, bm::OnTop, nullptr);

        f.interface.run_interface_frame();
        const std::string said = trimmed(f.screen.row_text(bm::GuidedTitleScreen::SOUND_ROW));
        EXPECT_EQ(said, fails ? "Sound is off: no sound device could be opened." : "");

        // Play, and the title again: it is not said a second time.
        f.input.push_key_event(13, 0, 0);
        f.interface.run_interface_frame();
        ASSERT_EQ(plays, 1);
        // This frame shows the title again after play; its notice row must now be blank.
        f.interface.run_interface_frame();
        EXPECT_EQ(trimmed(f.screen.row_text(bm::GuidedTitleScreen::SOUND_ROW)), "");
    }
}

}  // namespace
