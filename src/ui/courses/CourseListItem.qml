pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillbrook

// One course as a card: list form (`horizontal`, mobile lists) or grid form. The row's values
// come from CourseListModel; `tapped` asks the screen to decide what the tap does.
FocusableItemDelegate {
    id: card
    property bool horizontal: true
    property string productVariantID
    property string productTitle
    property string productVariantTitle
    property string thumbnailPath
    property bool hasRating
    property string rating
    property string expiryDate
    property string expiryLabel
    property bool isExpired
    // The hero tag the course detail header uses too.
    readonly property string heroTag: productVariantID + "-header-img"
    readonly property alias thumbnail: thumb

    objectName: "courseCard_" + productVariantID
    padding: 4
    text: productTitle
    Accessible.role: Accessible.Button
    Accessible.name: productTitle + " " + productVariantTitle
    Accessible.onPressAction: card.clicked()
    background: null

    // Flies a copy of the thumbnail from the card to the top of the window (the detail header).
    function flyToHeader() {
        const window = card.Window.window
        if (!window)
            return
        const from = thumb.mapToItem(null, 0, 0)
        heroFlight.createObject(Overlay.overlay, { x: from.x, y: from.y, width: thumb.width, height: thumb.height,
                                                   toWidth: window.width, toHeight: Math.min(260, window.height * 0.35) })
    }

    Component {
        id: heroFlight
        Item {
            id: flight
            objectName: card.heroTag + "-flight"
            property real toWidth
            property real toHeight
            z: 1000
            clip: true
            Image {
                anchors.fill: parent
                visible: thumbImage.status === Image.Ready
                source: thumbImage.source
                fillMode: Image.PreserveAspectCrop
            }
            TextLogoWidget {
                anchors.fill: parent
                visible: thumbImage.status !== Image.Ready
                text: card.productTitle
            }
            ParallelAnimation {
                running: true
                NumberAnimation { target: flight; property: "x"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: flight; property: "y"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: flight; property: "width"; to: flight.toWidth; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: flight; property: "height"; to: flight.toHeight; duration: 300; easing.type: Easing.OutCubic }
                onFinished: fade.start()
            }
            NumberAnimation { id: fade; target: flight; property: "opacity"; to: 0; duration: 150; onFinished: flight.destroy() }
        }
    }

    // The card draws its own body as a plain child: the style's content item stays empty.
    contentItem: Item {}
    implicitHeight: body.implicitHeight + topPadding + bottomPadding

    Rectangle {
        id: body
        x: card.leftPadding
        y: card.topPadding
        width: card.availableWidth
        height: card.availableHeight
        implicitHeight: card.horizontal ? Math.max(77 + 16, details.implicitHeight + 16) : 260
        radius: 12
        color: Theme.surface
        border.color: Theme.outlineVariant
        border.width: Theme.dark ? 0 : 1

        Item {
            id: thumb
            objectName: card.heroTag
            x: 8; y: 8
            width: card.horizontal ? 77 : parent.width - 16
            height: card.horizontal ? 77 : (parent.height - 16) * 3 / 5
            // The picture loads through the disk cache; the initials tile stands in meanwhile.
            Rectangle {
                id: tileClip
                anchors.fill: parent
                radius: 10
                clip: true
                color: "transparent"
                layer.enabled: thumbImage.status === Image.Ready
                Image {
                    id: thumbImage
                    objectName: "thumbnailImage"
                    anchors.fill: parent
                    asynchronous: true
                    source: ImageCache.source(card.thumbnailPath)
                    sourceSize.height: card.horizontal ? 154 : 320
                    fillMode: card.horizontal ? Image.PreserveAspectCrop : Image.PreserveAspectFit
                    visible: status === Image.Ready
                    Accessible.ignored: true
                }
                TextLogoWidget {
                    objectName: "thumbnailTile"
                    anchors.fill: parent
                    radius: 10
                    visible: thumbImage.status !== Image.Ready
                    text: card.thumbnailPath !== "" && card.horizontal && card.productTitle === ""
                          ? card.productVariantTitle : card.productTitle
                }
            }
        }

        Column {
            id: details
            anchors {
                left: card.horizontal ? thumb.right : parent.left
                right: parent.right
                top: card.horizontal ? parent.top : thumb.bottom
                leftMargin: card.horizontal ? 12 : 10; rightMargin: 10; topMargin: card.horizontal ? 8 : 8
            }
            spacing: 4
            PlainLabel {
                width: parent.width
                text: card.productTitle
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
                color: Theme.onSurface
            }
            PlainLabel {
                width: parent.width
                text: card.productVariantTitle
                font.pixelSize: 13
                elide: Text.ElideRight
                color: Theme.onSurface
            }
            Rectangle {
                    objectName: "ratingBadge"
                    width: ratingRow.implicitWidth + 10; height: 20
                    radius: 4
                    color: card.hasRating ? Theme.rating : Theme.ratingNone
                    Row {
                        id: ratingRow
                        anchors.centerIn: parent
                        spacing: 3
                        Text { text: "\u2605"; color: card.hasRating ? Theme.onRating : Theme.onRatingNone; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                        PlainLabel {
                            objectName: "ratingText"
                            text: card.rating
                            color: card.hasRating ? Theme.onRating : Theme.onRatingNone
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }
            Row {
                    objectName: "expiryLine"
                    visible: card.expiryLabel !== ""
                    spacing: 4
                    Text {
                        text: card.isExpired ? "\u26A0" : "\u23F2"
                        color: card.isExpired ? Theme.errorText : Theme.onSurface
                        font.pixelSize: 13
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        objectName: "expiryText"
                        text: card.expiryLabel
                        color: Theme.onSurface
                        font.pixelSize: 12
                    }
                    Label {
                        objectName: "expiryDateText"
                        text: card.expiryDate
                        color: Theme.onSurfaceVariant
                        font.bold: true
                        font.pixelSize: 12
                    }
            }
        }
    }
}
