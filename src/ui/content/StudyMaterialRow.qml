import QtQuick
import QtQuick.Controls
import Quillbrook

// A study material: a dark (in the dark theme light) badge with a list mark, the title, "Study
// Material", and a spinner while the material is being opened. Taps open it again even while one
// is running; a saved one opens from its saved file. Where the download is allowed, "Save for
// offline" (or the saved mark and "Remove") sits before the spinner.
ContentItemRow {
    id: row
    property var content
    property alias courseId: item.courseId
    property alias courseTitle: item.courseTitle
    objectName: "studyMaterialRow"
    text: item.title
    badgeColor: Theme.badgeStudy
    subtitle: qsTr("Study Material")
    busy: item.isLoading
    onClicked: item.tap()
    actions: SaveForOfflineButtons {
        id: saving
        contentId: item.contentId
        allowDownload: item.allowDownload
        onSaveRequested: saving.action.save(item.courseId, item.courseTitle, item.title, item.sourceUrl, true, item.type)
    }

    StudyMaterialItem {
        id: item
        content: row.content
        onLaunchUrlInSheet: function(url) { sheet.launch(url) }
    }
    WebViewSheetLauncher { id: sheet }

    // A plain Text in the row's font: a Label costs a styled control per row.
    Text {
        anchors.centerIn: parent
        text: "\u2630"
        color: Theme.onBadgeStudy
        font.family: row.font.family
        font.pixelSize: 14
    }
}
