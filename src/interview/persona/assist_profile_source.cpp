/*
 * Translates a stored persona into the input that AI requests take, so the request type needs no
 * knowledge of the persona type. The three helpers convert one enumeration each, and profileSource
 * combines their results with the plain fields. Nothing is kept between calls.
 */
#include "interview/persona/assist_profile_source.h"

namespace orvane {

namespace {

using Source = AIRequest::ProfileSource;

Source::Politeness politenessOf(PolitenessLevel level) {
  switch (level) {
    case PolitenessLevel::teineigo:
      return Source::Politeness::teineigo;
    case PolitenessLevel::keigo:
      return Source::Politeness::keigo;
    case PolitenessLevel::casual:
      return Source::Politeness::casual;
  }
  // Reached only by a value outside the enumeration, such as a bad cast. Each fallback in these
  // helpers equals the matching field's default in AssistProfile.
  return Source::Politeness::teineigo;
}

Source::Stage stageOf(InterviewStage stage) {
  switch (stage) {
    case InterviewStage::casual:
      return Source::Stage::casual;
    case InterviewStage::first:
      return Source::Stage::first;
    case InterviewStage::second:
      return Source::Stage::second;
    case InterviewStage::final:
      return Source::Stage::final;
  }
  return Source::Stage::first;
}

Source::AnswerLength lengthOf(AnswerLength length) {
  switch (length) {
    case AnswerLength::shortLength:
      return Source::AnswerLength::shortLength;
    case AnswerLength::standard:
      return Source::AnswerLength::standard;
    case AnswerLength::detailed:
      return Source::AnswerLength::detailed;
  }
  return Source::AnswerLength::standard;
}

}  // namespace

// Id, name, tags and glossary are left behind; a new persona field reaches requests only once it
// is copied here.
AIRequest::ProfileSource profileSource(const AssistProfile& profile) {
  Source source;
  source.identity = profile.identity;
  source.languageLevel = profile.languageLevel;
  source.politeness = politenessOf(profile.politeness);
  source.stage = stageOf(profile.stage);
  source.answerLength = lengthOf(profile.answerLength);
  source.furiganaEnabled = profile.furiganaEnabled;
  source.guardrails = profile.guardrails;
  source.persona = profile.persona;
  source.strengths = profile.strengths;
  source.background = profile.background;
  return source;
}

}  // namespace orvane
