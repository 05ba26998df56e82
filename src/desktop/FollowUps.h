#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What a clipboard or Return menu entry, or a function key, does with the product shown; stored
// names map here once, so that an entry nobody handles is a known case, not a lookup.
enum class FollowUp {
    CopyPartNo,
    CopyPartNoType,
    CopyPartNoTypeDesignation,
    CopyPartNoTypeDesignationPackingUnit,
    CopyDesignation,
    CopyType,
    CopyTypePartNo,
    CopyTypePartNoDesignation,
    CopyLineDrawing,
    CopyPhoto,
    CopySymbol,
    CopyFullInformation,
    CopyTableLine,
    WordDocument,
    MailTableLine,
    MailFullInformation,
    OpenDocumentation,
    OpenDataSheet,
    OpenSpareParts,
    OpenAccessories,
    OpenUserManual,
    OpenCad,
    OpenLocalCad,
    OpenProductDataManagement,
    AddToBasket,
    AddToPartsList,
    AddToDrawing,
    DeliveryDate,
    DeliveryDateService,
    Search,
    Last = Search,
};

namespace FollowUps {

// The follow-up of a menu entry by its object name; none for names that are no follow-up.
std::optional<FollowUp> of(QStringView entryName);
// The object name of the action that carries the follow-up, where one does; empty otherwise.
QString actionName(FollowUp followUp);
// The hint of an entry that is offered but whose feature this version does not have yet.
QString notAvailableYet();

} // namespace FollowUps
