import QtQuick
import QtQuick.Controls
import Quillbrook

// A study material: a dark (in the dark theme light) badge with a list mark, the title, "Study Material", and a spinner
// while the material is being opened. Taps open it again even while one is running.
ContentItemRow {
    id: row
    property var content
    objectName: "studyMaterialRow"
    text: item.title
    badgeColor: Theme.badgeStudy
    subtitle: qsTr("Study Material")
    busy: item.isLoading
    onClicked: item.tap()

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
