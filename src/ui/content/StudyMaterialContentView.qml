import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The web view is loaded by address, so that the PDF viewer does not load the web engine, and
// it is typed only at run time; qmllint 6.4 cannot follow it, so the lines that read it (and
// the id the loaded viewer reaches) carry their own suppression.

// A study material's page: the title, a thin progress line while the page loads, the download
// button where downloads are allowed, "Save for offline" (or the saved mark and "Remove"), and
// the material: in the in-app PDF viewer (a PDF on Android, or a saved PDF anywhere) or in the
// web view. The screen stays awake while the page is open.
ViewerPage {
    id: screen
    objectName: "StudyMaterialContentView"
    property string sourceUrl
    property bool allowDownload: false
    property string type
    // The material's id and course, for "Save for offline" in the app bar.
    property string contentId
    property string courseId
    property string courseTitle
    // The saved file, when the page shows the saved copy.
    property string localFile
    readonly property Item viewer: body.item // qmllint disable type
    loading: !controller.pdfViewer && body.item !== null && body.item.loading // qmllint disable type

    StudyMaterialViewController {
        id: controller
        sourceUrl: screen.sourceUrl
        type: screen.type
        localFile: screen.localFile
    }

    actions: [SaveForOfflineButtons {
        id: saving
        anchors.verticalCenter: parent.verticalCenter
        contentId: screen.contentId
        allowDownload: screen.allowDownload && screen.contentId !== "" && screen.localFile === ""
        textColor: Theme.onPrimary
        onSaveRequested: saving.action.save(screen.courseId, screen.courseTitle, screen.title, screen.sourceUrl,
                                            screen.allowDownload, screen.type)
    }, ToolButton {
        objectName: "downloadButton"
        visible: screen.allowDownload
        text: "\u2B07"
        font.pixelSize: 20
        Material.foreground: Theme.onPrimary
        onClicked: controller.launchUrl()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Download")
        Accessible.onPressAction: clicked()
    }]

    Component.onCompleted: {
        if (!DeviceServices.keepAwake)
            DeviceServices.setKeepAwake(true)
        if (controller.pdfViewer)
            body.sourceComponent = pdfViewer
        else
            body.setSource("qrc:/qt/qml/Quillbrook/components/ContentWebView.qml", {"address": controller.pageUrl})
    }
    Component.onDestruction: {
        if (DeviceServices.keepAwake)
            DeviceServices.setKeepAwake(false)
    }

    Loader {
        id: body
        anchors.fill: parent
    }
    Component {
        id: pdfViewer
        // qmllint disable unqualified
        StudyMaterialPdfViewer {
            source: screen.localFile === "" ? screen.sourceUrl : ""
            localFile: screen.localFile
        }
        // qmllint enable unqualified
    }
}
