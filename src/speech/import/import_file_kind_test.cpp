/*
 * Checks how file names map to import kinds and which MIME names the file chooser is offered. One
 * parameterised test compares importFileKind with the expected kind of a KindCase, and two suites
 * feed it: common extensions with some awkward paths, then less common extensions. The paths are
 * only strings, and no file is created for them. The last test checks the chooser's list by
 * position.
 */
#include "speech/import/import_file_kind.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct KindCase {
  const char* path;
  ImportFileKind kind;
};

class ImportFileKindTest : public ::testing::TestWithParam<KindCase> {};

// The path is streamed into the failure message because the generated test names carry only an
// index.
TEST_P(ImportFileKindTest, ToldFromTheNameAlone) {
  EXPECT_EQ(importFileKind(QString::fromUtf8(GetParam().path)), GetParam().kind) << GetParam().path;
}

// Talk.MP3 and clip.3GP show that case is ignored. README has no dot and "trailing." has nothing
// after its dot, so neither has an extension to go by and both are unsupported.
INSTANTIATE_TEST_SUITE_P(
    KnownExtensions, ImportFileKindTest,
    ::testing::Values(
        KindCase{"/recordings/Talk.MP3", ImportFileKind::audio},
        KindCase{"notes.Markdown", ImportFileKind::text},
        KindCase{"clip.3GP", ImportFileKind::video}, KindCase{"minutes.TXT", ImportFileKind::text},
        KindCase{"a.m4a", ImportFileKind::audio}, KindCase{"a.wav", ImportFileKind::audio},
        KindCase{"a.aac", ImportFileKind::audio}, KindCase{"a.aiff", ImportFileKind::audio},
        KindCase{"a.aif", ImportFileKind::audio}, KindCase{"a.aifc", ImportFileKind::audio},
        KindCase{"a.caf", ImportFileKind::audio}, KindCase{"a.flac", ImportFileKind::audio},
        KindCase{"a.m4b", ImportFileKind::audio}, KindCase{"a.opus", ImportFileKind::audio},
        KindCase{"a.ogg", ImportFileKind::audio}, KindCase{"a.mp4", ImportFileKind::video},
        KindCase{"a.mov", ImportFileKind::video}, KindCase{"a.m4v", ImportFileKind::video},
        KindCase{"a.mpg", ImportFileKind::video}, KindCase{"a.mpeg", ImportFileKind::video},
        KindCase{"a.md", ImportFileKind::text}, KindCase{"a.text", ImportFileKind::text},
        // Only the last component's extension counts, whatever the folders are called.
        KindCase{"/home/u/talk.mp3.d/notes", ImportFileKind::unsupported},
        KindCase{"/home/u/archive.txt.mp4", ImportFileKind::video},
        KindCase{"-first talk.m4a", ImportFileKind::audio},
        KindCase{"README", ImportFileKind::unsupported},
        KindCase{"trailing.", ImportFileKind::unsupported}));

// For an extension outside the known sets the answer rests on the MIME data of the machine that
// runs the test. pdf and png are common formats outside the three kinds, and qqzzxq is a made-up
// extension; both sorts must end as unsupported.
INSTANTIATE_TEST_SUITE_P(SystemTypes, ImportFileKindTest,
                         ::testing::Values(KindCase{"voice.WMA", ImportFileKind::audio},
                                           KindCase{"show.mkv", ImportFileKind::video},
                                           KindCase{"show.avi", ImportFileKind::video},
                                           KindCase{"table.csv", ImportFileKind::text},
                                           KindCase{"paper.pdf", ImportFileKind::unsupported},
                                           KindCase{"picture.png", ImportFileKind::unsupported},
                                           KindCase{"blob.qqzzxq", ImportFileKind::unsupported}));

// Needs a system that knows a type for "md": without one the list stops after its three fixed
// entries.
TEST(ImportAllowedContentTypesTest, AudioVideoAndTextThenMarkdown) {
  const QStringList types = importAllowedContentTypes();
  // Fatal, because types[3] below would be out of range in a shorter list.
  ASSERT_EQ(types.size(), 4);
  EXPECT_EQ(types.mid(0, 3), (QStringList{"audio/*", "video/*", "text/plain"}));
  EXPECT_EQ(types[3], "text/markdown");
}

}  // namespace
}  // namespace orvane
