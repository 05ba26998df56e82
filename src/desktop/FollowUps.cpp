#include "FollowUps.h"

#include <QHash>

namespace FollowUps {

std::optional<FollowUp> of(QStringView entryName)
{
    using F = FollowUp;
    static const QHash<QString, FollowUp> kEntries{
        {QStringLiteral("CB_PartNo"), F::CopyPartNo},
        {QStringLiteral("RET_PartNo"), F::CopyPartNo},
        {QStringLiteral("CB_PartNoType"), F::CopyPartNoType},
        {QStringLiteral("RET_PartNoType"), F::CopyPartNoType},
        {QStringLiteral("CB_PartNotypeDesignation"), F::CopyPartNoTypeDesignation},
        {QStringLiteral("RET_PartNoTypeDes"), F::CopyPartNoTypeDesignation},
        {QStringLiteral("CB_PartNoTypeDesignationPU"), F::CopyPartNoTypeDesignationPackingUnit},
        {QStringLiteral("RET_PartNoTypeDesPU"), F::CopyPartNoTypeDesignationPackingUnit},
        {QStringLiteral("CB_Designation"), F::CopyDesignation},
        {QStringLiteral("RET_Des"), F::CopyDesignation},
        {QStringLiteral("CB_Type"), F::CopyType},
        {QStringLiteral("RET_Type"), F::CopyType},
        {QStringLiteral("CB_TypePartNo"), F::CopyTypePartNo},
        {QStringLiteral("CB_TypePartNoDesignation"), F::CopyTypePartNoDesignation},
        {QStringLiteral("CB_LineDrawing"), F::CopyLineDrawing},
        {QStringLiteral("RET_LineDrawing"), F::CopyLineDrawing},
        {QStringLiteral("CB_Photo"), F::CopyPhoto},
        {QStringLiteral("RET_Photo"), F::CopyPhoto},
        {QStringLiteral("CB_Symbol"), F::CopySymbol},
        {QStringLiteral("RET_Symbol"), F::CopySymbol},
        {QStringLiteral("CB_FullProductinformation"), F::CopyFullInformation},
        {QStringLiteral("RET_Complete"), F::CopyFullInformation},
        {QStringLiteral("CB_FullProductinformationTableLine"), F::CopyTableLine},
        {QStringLiteral("RET_CompleteTableline"), F::CopyTableLine},
        {QStringLiteral("PR_Worddocument"), F::WordDocument},
        {QStringLiteral("RET_WordComplete"), F::WordDocument},
        {QStringLiteral("PR_Outlookmailtableline"), F::MailTableLine},
        {QStringLiteral("RET_OutlookTableLine"), F::MailTableLine},
        {QStringLiteral("PR_Outlookfullinfo"), F::MailFullInformation},
        {QStringLiteral("RET_OutlookComplete"), F::MailFullInformation},
        {QStringLiteral("DO_Documentation"), F::OpenDocumentation},
        {QStringLiteral("RET_PDF"), F::OpenDocumentation},
        {QStringLiteral("DO_Datasheet"), F::OpenDataSheet},
        {QStringLiteral("RET_Datasheet"), F::OpenDataSheet},
        {QStringLiteral("DO_Spareparts"), F::OpenSpareParts},
        {QStringLiteral("RET_SPC"), F::OpenSpareParts},
        {QStringLiteral("DO_Accessories"), F::OpenAccessories},
        {QStringLiteral("RET_Accessories"), F::OpenAccessories},
        {QStringLiteral("RET_UserManual"), F::OpenUserManual},
        {QStringLiteral("RET_CAD"), F::OpenCad},
        {QStringLiteral("DO_LocalCAD"), F::OpenLocalCad},
        {QStringLiteral("RET_PDM"), F::OpenProductDataManagement},
        {QStringLiteral("AT_OnlineBasket"), F::AddToBasket},
        {QStringLiteral("RET_Add2Basket"), F::AddToBasket},
        {QStringLiteral("AT_Partslist"), F::AddToPartsList},
        {QStringLiteral("RET_PL"), F::AddToPartsList},
        {QStringLiteral("AT_Draftix"), F::AddToDrawing},
        {QStringLiteral("RET_Draftix"), F::AddToDrawing},
        {QStringLiteral("AT_ShippingDate"), F::DeliveryDate},
        {QStringLiteral("RET_ShippingDate"), F::DeliveryDate},
        {QStringLiteral("RET_VED90"), F::DeliveryDateService},
        {QStringLiteral("RET_Search"), F::Search},
    };
    const auto found = kEntries.constFind(entryName.toString());
    if (found == kEntries.cend())
        return std::nullopt;
    return *found;
}

QString actionName(FollowUp followUp)
{
    switch (followUp) {
    case FollowUp::CopyPartNo: return QStringLiteral("CopyPartNoToClipboard");
    case FollowUp::CopyPartNoType: return QStringLiteral("CopyPartNoandTypeToClipboard");
    case FollowUp::CopyPartNoTypeDesignation: return QStringLiteral("CopyPartNoandTypeAndRestToClipboard");
    case FollowUp::CopyPartNoTypeDesignationPackingUnit: return QStringLiteral("CopyPartNoAndTypeAndRestAndPUToClipboard");
    case FollowUp::CopyDesignation: return QStringLiteral("CopyDescriptionToClipboard");
    case FollowUp::CopyType: return QStringLiteral("CopyTypeCodeToClipboard");
    case FollowUp::CopyTypePartNo: return QStringLiteral("CopyTypeAndPartNoToClipboard");
    case FollowUp::CopyTypePartNoDesignation: return QStringLiteral("CopyTypeAndPartNoAndRestToClipboard");
    case FollowUp::CopyLineDrawing: return QStringLiteral("CopyDrawing");
    case FollowUp::CopyPhoto: return QStringLiteral("CopyPhoto");
    case FollowUp::CopySymbol: return QStringLiteral("CopySymbol");
    case FollowUp::CopyTableLine: return QStringLiteral("CopyTableLine");
    case FollowUp::MailTableLine: return QStringLiteral("CopyOutlookTableLine");
    case FollowUp::MailFullInformation: return QStringLiteral("OutlookCopyAll");
    case FollowUp::OpenDocumentation: return QStringLiteral("BtnDocumentation");
    case FollowUp::OpenDataSheet: return QStringLiteral("BtnDataSheet");
    case FollowUp::OpenSpareParts: return QStringLiteral("BtnSpareParts");
    case FollowUp::OpenAccessories: return QStringLiteral("BtnAccessories");
    case FollowUp::OpenUserManual: return QStringLiteral("BtnUserManual");
    case FollowUp::OpenCad: return QStringLiteral("BtnCAD");
    case FollowUp::AddToBasket: return QStringLiteral("BtnAdd2Basket");
    case FollowUp::OpenLocalCad: return QStringLiteral("DMPDM");
    case FollowUp::AddToDrawing: return QStringLiteral("ButtonAdd2Draftix");
    case FollowUp::DeliveryDate: return QStringLiteral("BtnDeliveryDate");
    case FollowUp::CopyFullInformation:
    case FollowUp::WordDocument:
    case FollowUp::OpenProductDataManagement:
    case FollowUp::AddToPartsList:
    case FollowUp::DeliveryDateService:
    case FollowUp::Search: break;
    }
    return {};
}

QString notAvailableYet()
{
    return QStringLiteral("Not available yet");
}

} // namespace FollowUps
