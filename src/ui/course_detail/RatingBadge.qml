import QtQuick
import QtQuick.Controls
import Quillbrook

// A white star and the rating on amber, or "n/a" on grey.
Rectangle {
    id: badge
    objectName: "ratingBadge"
    property bool hasRating: false
    property string rating: qsTr("n/a")
    width: content.implicitWidth + 12
    height: 22
    radius: 4
    color: hasRating ? Theme.rating : Theme.ratingNone
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Rating %1").arg(rating)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        Label { text: "\u2605"; color: badge.hasRating ? Theme.onRating : Theme.onRatingNone; font.pixelSize: 13; Accessible.ignored: true }
        PlainLabel { objectName: "ratingText"; text: badge.rating; color: badge.hasRating ? Theme.onRating : Theme.onRatingNone; font.pixelSize: 12; font.bold: true }
    }
}
