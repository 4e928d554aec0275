/*
 * Turns the reason why the data folder could not be moved into interface text, handing on the
 * payload for the kinds that carry one.
 */
#include "model/data_location_failure.h"

#include "model/text/ui_text_data_folder.h"

namespace orvane {

QString DataLocationFailure::localizedDescription() const {
  switch (kind) {
    case Kind::notWritable:
      return UIText::dataFolderNotWritable(payload);
    case Kind::copyFailed:
      return UIText::dataFolderCopyFailed(payload);
    case Kind::sameLocation:
      return UIText::dataFolderSameLocation();
    case Kind::nested:
      return UIText::dataFolderNested();
  }
  // Reached only if kind holds a value outside the enumerators.
  return {};
}

}  // namespace orvane
