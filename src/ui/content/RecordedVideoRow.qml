import QtQuick
import QtQuick.Controls
import Quillbrook

// A recorded video: a red badge with a play mark, the title, the length, and a spinner while
// the video is being opened (taps are ignored meanwhile). Empty while the upload is processed.
ContentItemRow {
    id: row
    property var content
    objectName: "recordedVideoRow"
    height: item.hidden ? 0 : 64
    visible: !item.hidden
    text: item.title
    badgeColor: Theme.badgeVideo
    subtitle: item.lengthText
    subtitleColor: Theme.accent
    subtitleName: "videoLength"
    spinnerName: "videoSpinner"
    busy: item.isLoading
    onClicked: item.tap()

    RecordedVideoItem {
        id: item
        content: row.content
    }

    // A plain Text in the row's font: a Label costs a styled control per row.
    Text {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 1
        text: "\u25B6"
        color: Theme.onBadgeVideo
        font.family: row.font.family
        font.pixelSize: 14
    }
}
