# Lays out the folder a publisher ships on Windows, the same shape as on Linux:
#
#   dist\dochost-windows-x64\
#     dochost.exe         the program the reader starts
#     dochost-runtime\    Qt's DLLs, QtWebEngineProcess.exe, resources\, translations\,
#                         plugins\ and the C++ runtime, found through the manifest there
#
# Run from the repository in a Developer PowerShell for Visual Studio 2022, with Qt's 64-bit
# MSVC kit:
#   .\scripts\package-windows.ps1 -Qt C:\Qt\6.5.3\msvc2019_64
param([Parameter(Mandatory = $true)][string]$Qt)
$ErrorActionPreference = 'Stop'
Set-Location (Split-Path $PSScriptRoot)

$build = 'build-release'
$out = 'dist\dochost-windows-x64'
$runtime = "$out\dochost-runtime"

# The runtime folder's name is built into dochost.exe: its qt.conf, and the manifest that
# makes Windows load the DLLs from that folder.
cmake -S . -B $build -G 'Visual Studio 17 2022' -A x64 -DQt6_DIR="$Qt\lib\cmake\Qt6" `
  -DDOCHOST_TESTS=OFF -DDOCHOST_RUNTIME_FOLDER=dochost-runtime
if ($LASTEXITCODE) { exit $LASTEXITCODE }
cmake --build $build --config Release --target dochost
if ($LASTEXITCODE) { exit $LASTEXITCODE }

if (Test-Path $out) { Remove-Item -Recurse -Force $out }
New-Item -ItemType Directory -Force $runtime | Out-Null
Copy-Item "$build\Release\dochost.exe" $out
# windeployqt copies what dochost.exe needs into the runtime folder instead of beside it.
& "$Qt\bin\windeployqt.exe" --release --compiler-runtime --no-opengl-sw `
  --dir $runtime --libdir $runtime --plugindir "$runtime\plugins" "$out\dochost.exe"
if ($LASTEXITCODE) { exit $LASTEXITCODE }

# Windows finds DLLs beside the executable, not in a folder of their own, unless they form a
# private assembly: a folder with the assembly's name and a manifest listing its DLLs, which
# dochost.exe's manifest names as a dependency.
$files = Get-ChildItem $runtime -Filter *.dll | ForEach-Object { "  <file name=`"$($_.Name)`"/>" }
@(
  '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  '<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">'
  '  <assemblyIdentity type="win32" name="dochost-runtime" version="1.0.0.0"'
  '                    processorArchitecture="amd64"/>'
  $files
  '</assembly>'
) | Set-Content -Encoding UTF8 "$runtime\dochost-runtime.manifest"

# The engine's helper finds Qt from its own folder.
@(
  '[Paths]'
  'Prefix = .'
  'Plugins = plugins'
  'Translations = translations'
) | Set-Content -Encoding ASCII "$runtime\qt.conf"

Compress-Archive -Force -Path "$out\*" -DestinationPath 'dist\dochost-windows-x64.zip'
Write-Output "Wrote $out\ and dist\dochost-windows-x64.zip"
