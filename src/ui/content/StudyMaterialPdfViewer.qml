import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import Quillbrook

// The in-app PDF viewer: the file downloaded into the cache (the loading indicator meanwhile),
// its pages fitted to the width from the first one, and the page number over them. A file that
// cannot be downloaded or read shows an error mark and "Error reading file.".
Item {
    id: viewer
    property string source
    readonly property int pageCount: controller.pageCount
    readonly property bool failed: controller.state === PdfViewerController.State.Failed
    objectName: "pdfViewer"

    PdfViewerController {
        id: controller
        source: viewer.source
        document: PdfDocument {}
    }

    PdfMultiPageView {
        id: pages
        objectName: "pdfPages"
        anchors.fill: parent
        visible: viewer.pageCount > 0 && !viewer.failed
        // The controller holds the document (see there); the lint knows it only as an object.
        // qmllint disable
        document: controller.document
        // qmllint enable
        onVisibleChanged: if (visible) fitLater.start()
        onWidthChanged: if (visible) fit()
        function fit() {
            scaleToWidth(width, height)
            goToPage(0)
        }
        // The view learns the first page's size, and sets its own scale, just after the document
        // is ready; the width-fitting scale is set after that.
        Timer { id: fitLater; interval: 0; onTriggered: pages.fit() }
    }
    Label {
        objectName: "pdfPageNumber"
        visible: pages.visible
        anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 16
        padding: 6
        text: (pages.currentPage + 1) + " / " + viewer.pageCount
        color: "white"
        background: Rectangle { color: "#99000000"; radius: 4 }
    }

    Loading {
        anchors.fill: parent
        visible: controller.state === PdfViewerController.State.Downloading
    }

    Column {
        objectName: "pdfError"
        anchors.centerIn: parent
        visible: viewer.failed
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u26A0"
            font.pixelSize: 64
            color: "grey"
            Accessible.ignored: true
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Error reading file."
            font.pixelSize: 22
            font.bold: true
            color: "grey"
        }
    }
}
