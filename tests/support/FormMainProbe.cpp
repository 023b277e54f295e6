/*
 * Reads a column down the main window's open list and puts its cursor back, and adds a frame menu
 * item to the result dialog.
 */
#include "FormMainProbe.h"

namespace testsupport {

std::vector<vb::Variant> FormMainProbe::listed(const QString& column) const
{
    std::vector<vb::Variant> out;
    db::Recordset* r = f_.Rs.get();
    if (!r || !r->isOpen() || r->recordCount() == 0)
        return out;
    // Only a position above zero has a bookmark to return to.
    const int at = r->absolutePosition();
    const vb::Variant here = at > 0 ? r->bookmark() : vb::Variant();
    for (r->moveFirst(); !r->eof(); r->moveNext())
        out.push_back(r->value(column));
    if (at > 0) {
        r->setBookmark(here);
    } else if (at == db::Recordset::PosBOF) {
        r->moveFirst();
        r->movePrevious();
    }
    return out;
}

void DlgMsgProbe::asIfMenuItemAdded(study::DlgMsg& d, const QString& caption)
{
    d.SkinFrame1->FormMenuAdd(caption, true, true, false, true);
}

} // namespace testsupport
