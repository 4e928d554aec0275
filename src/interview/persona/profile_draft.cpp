/*
 * Converts between the boxes of a form and three fields of an AssistProfile. On the way out, apply
 * squeezes three boxes into one headed line each, puts the cleaned résumé below them and cuts the
 * result to length. On the way back, the constructor peels the headed lines off the top of the
 * background and takes the rest as résumé. Both directions must use the same headings, separators
 * and identity placeholder, or text would come back in the wrong box.
 */
#include "interview/persona/profile_draft.h"

#include <array>

#include "foundation/text.h"
#include "interview/persona/persona_text_trim.h"

namespace orvane {

namespace {

const QString& basicsHeading() {
  static const QString heading = QStringLiteral("【基本情報】");
  return heading;
}
const QString& weaknessesHeading() {
  static const QString heading = QStringLiteral("【弱み】");
  return heading;
}
const QString& interestsHeading() {
  static const QString heading = QStringLiteral("【興味・志望】");
  return heading;
}

bool isStrengthSeparator(QChar c) {
  static const QString kSeparators = QStringLiteral(",，、;；/／");
  return kSeparators.contains(c);
}

}  // namespace

QString profileDraftIdentityPlaceholder() { return QStringLiteral("求职者（经历见背景资料）"); }

// All six parameters are strings, so only their order tells the boxes apart.
ProfileDraft::ProfileDraft(QString basics_, QString strengths_, QString weaknesses_,
                           QString interests_, QString intro_, QString resume_)
    : basics(std::move(basics_)),
      strengths(std::move(strengths_)),
      weaknesses(std::move(weaknesses_)),
      interests(std::move(interests_)),
      intro(std::move(intro_)),
      resume(std::move(resume_)) {}

ProfileDraft::ProfileDraft(const AssistProfile& profile) {
  // The placeholder was not typed by the user, so it comes back as an empty box.
  intro = profile.identity == profileDraftIdentityPlaceholder() ? QString() : profile.identity;

  // Chooses a joint that strengthList can split again: "a, b" and "c" are joined by a line break,
  // because with "、" the comma would split the first item too.
  const bool itemsHoldSeparators =
      std::any_of(profile.strengths.begin(), profile.strengths.end(), [](const QString& item) {
        return std::any_of(item.begin(), item.end(), isStrengthSeparator);
      });
  strengths =
      profile.strengths.join(itemsHoldSeparators ? QStringLiteral("\n") : QStringLiteral("、"));

  const QStringList lines = profile.background.split(u'\n');
  qsizetype index = 0;
  // Headed lines count only at the top, in any order, and a repeated heading overwrites the
  // earlier value. The first other line, usually the blank one, ends them, so a heading further
  // down stays in the résumé.
  for (; index < lines.size(); ++index) {
    const QString& line = lines[index];
    if (line.startsWith(basicsHeading())) {
      basics = line.mid(basicsHeading().size());
    } else if (line.startsWith(weaknessesHeading())) {
      weaknesses = line.mid(weaknessesHeading().size());
    } else if (line.startsWith(interestsHeading())) {
      interests = line.mid(interestsHeading().size());
    } else {
      break;
    }
  }
  resume = persona_text::trimAll(lines.mid(index).join(u'\n'));
}

bool ProfileDraft::isEmpty() const {
  // A new box must be added here too, or a draft with only that box filled would count as empty.
  const std::array<const QString*, 6> fields{&basics,    &strengths, &weaknesses,
                                             &interests, &intro,     &resume};
  return std::all_of(fields.begin(), fields.end(),
                     [](const QString* field) { return persona_text::trimAll(*field).isEmpty(); });
}

// Makes a box fit the one line that the constructor reads back: "東京\n  25歳\n\n男性" becomes "東京 25歳
// 男性".
QString ProfileDraft::singleLine(const QString& text) {
  QStringList kept;
  for (const QString& line : persona_text::splitLines(persona_text::trimAll(text))) {
    const QString trimmed = persona_text::trimAll(line);
    if (!trimmed.isEmpty()) kept.append(trimmed);
  }
  return kept.join(u' ');
}

QString ProfileDraft::composedBackground() const {
  QStringList sections;
  const std::array<std::pair<const QString*, const QString*>, 3> table{
      {{&basicsHeading(), &basics},
       {&weaknessesHeading(), &weaknesses},
       {&interestsHeading(), &interests}}};
  for (const auto& [heading, field] : table) {
    const QString line = singleLine(*field);
    if (!line.isEmpty()) sections.append(*heading + line);
  }
  QStringList parts;
  if (!sections.isEmpty()) parts.append(sections.join(u'\n'));
  const QString cleaned = cleanedResumeText(resume);
  if (!cleaned.isEmpty()) parts.append(cleaned);
  // The cut falls at the end, so the résumé loses text before the sections do.
  return text::graphemePrefix(parts.join(QStringLiteral("\n\n")), kBackgroundLimit);
}

QStringList ProfileDraft::strengthList() const {
  QStringList pieces;
  // One line break anywhere turns off the other separators, so "責任感、粘り強さ\n語学力" gives two items,
  // not three.
  if (std::any_of(strengths.begin(), strengths.end(), persona_text::isLineBreak)) {
    pieces = persona_text::splitLines(strengths);
  } else {
    QString piece;
    for (QChar c : strengths) {
      if (isStrengthSeparator(c)) {
        pieces.append(piece);
        piece.clear();
      } else {
        piece.append(c);
      }
    }
    pieces.append(piece);
  }
  return AssistProfile::normalizedTags(pieces);
}

void ProfileDraft::apply(AssistProfile& profile) const {
  const QString identity = text::graphemePrefix(persona_text::trimAll(intro), kIdentityLimit);
  // Needed before the identity, which depends on whether there is any background.
  const QString background = composedBackground();
  if (!identity.isEmpty()) {
    profile.identity = identity;
  } else {
    // Strengths alone do not bring in the placeholder, since it points the reader to the
    // background.
    profile.identity = background.isEmpty() ? QString() : profileDraftIdentityPlaceholder();
  }
  profile.strengths = strengthList();
  profile.background = background;
}

QString cleanedResumeText(const QString& text) {
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList kept;
  for (const QString& raw : unified.split(u'\n')) {
    // Only "\n" splits here, so a lone "\r" or U+2028 at the edge of a line is kept.
    const QString line = persona_text::trimSpaces(raw);
    // A blank line is kept only after a line with text, which drops leading blanks and reduces a
    // run to one. A last blank can remain and is removed by the trim below.
    if (!line.isEmpty() || (!kept.isEmpty() && !kept.last().isEmpty())) kept.append(line);
  }
  return text::graphemePrefix(persona_text::trimAll(kept.join(u'\n')),
                              ProfileDraft::kBackgroundLimit);
}

}  // namespace orvane
