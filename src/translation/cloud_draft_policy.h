#pragma once

namespace orvane {

// How often the open tail of a line may be translated early as a draft.
struct CloudDraftPolicy {
  int minimumTailCharacters = 8;
  // Characters the tail must have grown since the previous draft's source.
  int minimumGrowth = 6;
  double minimumInterval = 0.6;  // seconds between two drafts of one line
  int maximumDraftsPerLine = 4;
  // Tail characters sent as drafts in one session.
  int maximumSessionDraftCharacters = 8000;

  bool operator==(const CloudDraftPolicy&) const = default;
};

}  // namespace orvane
